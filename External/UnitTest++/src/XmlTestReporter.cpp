#include "External/UnitTest++/src/XmlTestReporter.h"

#include <ostream>
#include <sstream>
#include <string>

namespace UnitTest
{
    namespace
    {
        // Continues one past the replaced position, inside the replacement,
        // which never holds the character again.
        void ReplaceChar(std::string& text, char c, std::string const& replacement)
        {
            for (size_t pos = text.find(c); pos != std::string::npos; pos = text.find(c, pos + 1))
                text.replace(pos, 1, replacement);
        }

        // Ampersands first, so the ones the other replacements add stay as they are.
        std::string XmlEscape(std::string const& value)
        {
            std::string escaped = value;
            ReplaceChar(escaped, '&', "&amp;");
            ReplaceChar(escaped, '<', "&lt;");
            ReplaceChar(escaped, '>', "&gt;");
            ReplaceChar(escaped, '\'', "&apos;");
            ReplaceChar(escaped, '"', "&quot;");
            return escaped;
        }

        std::string BuildFailureMessage(std::string const& file, int line, std::string const& message)
        {
            std::ostringstream failureMessage;
            failureMessage << file << "(" << line << ") : " << message;
            return failureMessage.str();
        }

        void AddXmlElement(std::ostream& os, char const* encoding)
        {
            os << "<?xml version=\"1.0\"";
            if (encoding != nullptr)
                os << " encoding=\"" << encoding << "\"";
            os << "?>";
        }

        // Times are 32-bit floats written in the stream's default notation: 0.1, 1, 0.
        void BeginResults(std::ostream& os, int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed)
        {
            os << "<unittest-results"
               << " tests=\"" << totalTestCount << "\""
               << " failedtests=\"" << failedTestCount << "\""
               << " failures=\"" << failureCount << "\""
               << " time=\"" << static_cast<double>(secondsElapsed) << "\""
               << ">";
        }

        void EndResults(std::ostream& os)
        {
            os << "</unittest-results>";
        }

        void BeginTest(std::ostream& os, DeferredTestResult const& result)
        {
            os << "<test"
               << " suite=\"" << result.suiteName << "\""
               << " name=\"" << result.testName << "\""
               << " time=\"" << static_cast<double>(result.timeElapsed) << "\"";
        }

        void AddFailure(std::ostream& os, DeferredTestResult const& result)
        {
            os << ">";
            for (DeferredTestResult::Failure const& failure : result.failures)
            {
                std::string const message = BuildFailureMessage(result.failureFile, failure.first, XmlEscape(failure.second));
                os << "<failure"
                   << " message=\"" << message << "\""
                   << "/>";
            }
        }

        void EndTest(std::ostream& os, DeferredTestResult const& result)
        {
            if (result.failed)
                os << "</test>";
            else
                os << "/>";
        }
    }

    XmlTestReporter::XmlTestReporter(std::ostream& ostream)
        : m_ostream(ostream)
    {
    }

    void XmlTestReporter::ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed)
    {
        AddXmlElement(m_ostream, nullptr);
        BeginResults(m_ostream, totalTestCount, failedTestCount, failureCount, secondsElapsed);

        for (DeferredTestResult const& result : GetResults())
        {
            BeginTest(m_ostream, result);
            if (result.failed)
                AddFailure(m_ostream, result);
            EndTest(m_ostream, result);
        }

        EndResults(m_ostream);
    }
}

#include "External/UnitTest++/src/Checks.h"

namespace UnitTest
{
    namespace detail
    {
        char const* const kCheckEqualFailureMessage = "Expected values to be the same, but they were not";

        void ReportCheckEqualFailure(TestResults& results, TestDetails const& details)
        {
            results.OnTestFailure(details, kCheckEqualFailureMessage);
        }

        void ReportCheckNotEqualFailure(TestResults& results, TestDetails const& details)
        {
            results.OnTestFailure(details, "Expected values to be not equal, but they were equal");
        }

        void ReportCheckCloseFailure(TestResults& results, TestDetails const& details)
        {
            results.OnTestFailure(details, "Expected values to be close to within a given tolerance, but they weren't");
        }

        void ReportStringCheckEqualFailure(TestResults& results, char const* expected, char const* actual, TestDetails const& details)
        {
            MemoryOutStream stream(256);
            if (expected == nullptr)
                stream << "Expected string was null but actual was " << actual;
            else if (actual == nullptr)
                stream << "Expected " << expected << " but was null";
            else
                stream << "Expected " << expected << " but actual was " << actual;
            results.OnTestFailure(details, stream.GetText());
        }

        void ReportNullCheckFailure(char const* name, char const* filename, int lineNumber, bool expectedNull)
        {
            MemoryOutStream stream(256);
            stream << "Expected value (" << name << (expectedNull ? ") to be NULL" : ") to not be NULL");
            CurrentResults().OnTestFailure(SiteDetails(CheckSite{ filename, lineNumber }), stream.GetText());
        }

        TestResults& CurrentResults()
        {
            return **CurrentTest::Results();
        }

        TestDetails SiteDetails(CheckSite site)
        {
            return TestDetails(**CurrentTest::Details(), site.filename, site.lineNumber);
        }

        void ReportCheckFailure(CheckSite site, char const* text)
        {
            CurrentResults().OnTestFailure(SiteDetails(site), text);
        }

        void FailCheckEqual(CheckSite site, int expected, int actual)
        {
            CheckEqual(CurrentResults(), expected, actual, SiteDetails(site));
        }

        void FailCheckEqual(CheckSite site, unsigned long expected, unsigned long actual)
        {
            CheckEqual(CurrentResults(), expected, actual, SiteDetails(site));
        }

        void FailCheckEqual(CheckSite site, char const* expected, char const* actual)
        {
            ReportStringCheckEqualFailure(CurrentResults(), expected, actual, SiteDetails(site));
        }
    }

    void ReportCheckEqualFailureStringified(TestResults& results, char const* message, TestDetails const& details,
                                            std::string const& expected, std::string const& actual)
    {
        MemoryOutStream stream(256);
        stream << message << "\n"
               << "\tExpected: " << expected.c_str() << "\n"
               << "\t  Actual: " << actual.c_str() << "\n";
        results.OnTestFailure(details, stream.GetText());
    }

    void ReportCheckNotEqualFailureStringified(TestResults& results, TestDetails const& details, std::string const& value)
    {
        MemoryOutStream stream(256);
        stream << "Expected values to be not equal, but they were both " << value.c_str();
        results.OnTestFailure(details, stream.GetText());
    }

    void ReportCheckEqualFailureStringified(CheckSite site, std::string const& expected, std::string const& actual)
    {
        ReportCheckEqualFailureStringified(detail::CurrentResults(), detail::kCheckEqualFailureMessage, detail::SiteDetails(site), expected,
                                           actual);
    }
}

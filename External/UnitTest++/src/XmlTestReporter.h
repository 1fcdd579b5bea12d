#pragma once

#include "External/UnitTest++/src/DeferredTestReporter.h"

#include <iosfwd>

namespace UnitTest
{
    // Writes the whole run as one XML document, all at once in ReportSummary.
    class XmlTestReporter : public DeferredTestReporter
    {
    public:
        explicit XmlTestReporter(std::ostream& ostream);

        void ReportSummary(int totalTestCount, int failedTestCount, int failureCount, float secondsElapsed) override;

    private:
        XmlTestReporter(XmlTestReporter const&) = delete;
        XmlTestReporter& operator=(XmlTestReporter const&) = delete;

        // Not owned.
        std::ostream& m_ostream;
    };
}

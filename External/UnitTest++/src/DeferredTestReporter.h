#pragma once

#include "External/UnitTest++/src/DeferredTestResult.h"
#include "External/UnitTest++/src/TestReporter.h"

#include <vector>

namespace UnitTest
{
    // Stores one result per test for a summary writer. Events go to the most
    // recently started test: the runner starts, reports and finishes one test
    // at a time.
    class DeferredTestReporter : public TestReporter
    {
    public:
        typedef std::vector<DeferredTestResult> DeferredTestResultList;

        void ReportTestStart(TestDetails const& details) override;
        void ReportFailure(TestDetails const& details, char const* failure) override;
        void ReportTestFinish(TestDetails const& details, float secondsElapsed) override;
        void ReportTestProperty(TestDetails const& details, char const* name, TestProperty const& property) override;

        // In the order the tests started.
        DeferredTestResultList const& GetResults() const { return m_results; }

    private:
        DeferredTestResultList m_results;
    };
}

#include "External/UnitTest++/src/DeferredTestReporter.h"

#include "External/UnitTest++/src/TestDetails.h"

namespace UnitTest
{
    void DeferredTestReporter::ReportTestStart(TestDetails const& details)
    {
        m_results.push_back(DeferredTestResult(details.suiteName, details.testName));
    }

    // Events before any start have no result to go to and are dropped.
    void DeferredTestReporter::ReportFailure(TestDetails const& details, char const* failure)
    {
        if (m_results.empty())
            return;
        DeferredTestResult& result = m_results.back();
        result.failed = true;
        result.failures.push_back(DeferredTestResult::Failure(details.lineNumber, failure));
        result.failureFile = details.filename;
    }

    void DeferredTestReporter::ReportTestFinish(TestDetails const&, float secondsElapsed)
    {
        if (m_results.empty())
            return;
        m_results.back().timeElapsed = secondsElapsed;
    }

    void DeferredTestReporter::ReportTestProperty(TestDetails const&, char const* name, TestProperty const& property)
    {
        if (m_results.empty())
            return;
        m_results.back().properties[name] = property;
    }
}

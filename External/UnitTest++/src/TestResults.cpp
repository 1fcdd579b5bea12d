#include "External/UnitTest++/src/TestResults.h"

#include "External/UnitTest++/src/TestReporter.h"

namespace UnitTest
{
    TestResults::TestResults(TestReporter* reporter)
        : m_reporter(reporter)
        , m_totalTestCount(0)
        , m_failedTestCount(0)
        , m_failureCount(0)
        , m_currentTestFailed(false)
    {
    }

    void TestResults::OnTestStart(TestDetails const& details)
    {
        ++m_totalTestCount;
        m_currentTestFailed = false;
        if (m_reporter != nullptr)
            m_reporter->ReportTestStart(details);
    }

    void TestResults::OnTestFailure(TestDetails const& details, char const* failure)
    {
        ++m_failureCount;
        if (!m_currentTestFailed)
        {
            ++m_failedTestCount;
            m_currentTestFailed = true;
        }
        if (m_reporter != nullptr)
            m_reporter->ReportFailure(details, failure);
    }

    void TestResults::OnTestReportPropery(TestDetails const& details, char const* name, TestProperty const& property)
    {
        if (m_reporter != nullptr)
            m_reporter->ReportTestProperty(details, name, property);
    }

    void TestResults::OnTestFinish(TestDetails const& details, float secondsElapsed)
    {
        if (m_reporter != nullptr)
            m_reporter->ReportTestFinish(details, secondsElapsed);
    }
}

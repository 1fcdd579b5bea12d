#include "External/UnitTest++/src/TestRunner.h"

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/Posix/TimerImplPosix.h"
#include "External/UnitTest++/src/TestReporter.h"
#include "External/UnitTest++/src/TestResults.h"

#include <cstring>

namespace UnitTest
{
    TestRunner::TestRunner(TestReporter& reporter)
        : m_reporter(&reporter)
        , m_results(new TestResults(&reporter))
        , m_timer(new TimerImplPosix)
    {
        m_timer->Start();
    }

    TestRunner::~TestRunner()
    {
        delete m_results;
        delete m_timer;
    }

    void TestRunner::RunTest(TestResults* results, Test const* test) const
    {
        *CurrentTest::Results() = results;
        results->OnTestStart(test->m_details);

        TimerImplPosix testTimer;
        testTimer.Start();

        test->Run();

        float const secondsElapsed = static_cast<float>(testTimer.GetTimeInMs()) / 1000.0f;
        results->OnTestFinish(test->m_details, secondsElapsed);
    }

    bool TestRunner::IsTestInSuite(Test const* test, char const* suiteName) const
    {
        return suiteName == nullptr || std::strcmp(test->m_details.suiteName, suiteName) == 0;
    }

    int TestRunner::Finish() const
    {
        float const secondsElapsed = static_cast<float>(m_timer->GetTimeInMs() / 1000.0);
        m_reporter->ReportSummary(m_results->GetTotalTestCount(), m_results->GetFailedTestCount(), m_results->GetFailureCount(),
                                  secondsElapsed);
        return m_results->GetFailureCount();
    }
}

#include "Runtime/Testing/PerformanceTestHelper.h"

#include "External/UnitTest++/src/CheckMacros.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestProperty.h"
#include "External/UnitTest++/src/TestResults.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/MultiThreadedPerformanceTestFixture.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Argv.h"

#include <atomic>

#include <stdio.h>

namespace
{
    const int kDefaultTimeLimitMicroseconds = 50000;
    // A probe shorter than this is dominated by the timer's resolution.
    const uint64_t kShortestUsableProbeMicroseconds = 10;

    double TicksToNanosecondsFactor()
    {
        static const double factor = [] {
            const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
            return static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator);
        }();
        return factor;
    }

    uint64_t TicksToNanoseconds(uint64_t ticks)
    {
        return static_cast<uint64_t>(static_cast<double>(ticks) * TicksToNanosecondsFactor() + 0.5);
    }

    uint64_t TicksToMicroseconds(uint64_t ticks)
    {
        return static_cast<uint64_t>(static_cast<double>(TicksToNanoseconds(ticks)) / 1000.0 + 0.5);
    }

    // Null unless the loop runs on a worker of a multi-threaded performance
    // test. Its counters are sequentially consistent atomics, so each store
    // the other workers poll is also a full fence.
    MultiThreadedPerformanceTestDetails* SharedRecord()
    {
        return MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails;
    }

    void ReportFailure(const UnitTest::TestDetails& where, const char* text)
    {
        (*UnitTest::CurrentTest::Results())->OnTestFailure(where, text);
        if (PAL_Debug_IsDebuggerAttached())
            UNITTEST_DEBUG_TRAP();
    }
}

PerformanceTestHelper::PerformanceTestHelper(const UnitTest::TestDetails& details, size_t desiredIterationsCount, int timeLimit)
    : m_IterationsLeft(0)
    , m_BatchSize(0)
    , m_DesiredIterations(0)
    , m_ProbingSpent(0)
    , m_Timer(0)
    , m_TimeLimit(timeLimit < 0 ? kDefaultTimeLimitMicroseconds : timeLimit)
    , m_State(kStateInitial)
    , m_Details(&details)
{
    // A count the compiler cannot see keeps it from unrolling the loop around it.
    OPTIMIZER_PREVENT(desiredIterationsCount);
    m_DesiredIterations = desiredIterationsCount;
    UpdateState();
}

void PerformanceTestHelper::SetupProbing(size_t iterations)
{
    m_IterationsLeft = iterations;
    m_BatchSize = iterations;
    m_State = kStateProbing;
    m_Timer = PAL_Timer_GetHighPrecisionTimerTicks();
}

bool PerformanceTestHelper::UpdateState()
{
    switch (m_State)
    {
        case kStateInitial:
            if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
            {
                // Another worker's loop probes for all of them.
                if (shared->loopCount.fetch_add(1) != 0)
                {
                    m_IterationsLeft = 0;
                    m_State = kStateStartMeasuring;
                    return true;
                }
            }
            SetupProbing(1);
            return true;

        case kStateProbing:
        {
            const uint64_t elapsed = PAL_Timer_GetHighPrecisionTimerTicks() - m_Timer;
            m_ProbingSpent += m_BatchSize;
            m_Timer = elapsed;
            const uint64_t microseconds = TicksToMicroseconds(elapsed);
            if (m_TimeLimit > 0)
            {
                if (microseconds > static_cast<uint64_t>(m_TimeLimit) && !HasARGV("dontReportPerformanceData"))
                {
                    char text[256];
                    snprintf(text, sizeof(text), "Probing with %d iterations took %fms when the test time limit is %fms",
                        static_cast<int>(m_BatchSize), static_cast<float>(microseconds / 1000.0), static_cast<float>(m_TimeLimit / 1000.0));
                    ReportFailure(UnitTest::TestDetails(*m_Details, __FILE__, __LINE__), text);
                    if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
                    {
                        shared->measuredIterations.store(0);
                        shared->threadCount.store(1);
                    }
                    return false;
                }
                if (microseconds < kShortestUsableProbeMicroseconds)
                {
                    SetupProbing(static_cast<size_t>(4 * m_BatchSize));
                    return true;
                }
            }
            const size_t count = CalculateAdjustedIterationsCount(static_cast<size_t>(m_BatchSize), elapsed);
            if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
            {
                // Nothing to measure must not leave the other workers waiting.
                if (count == 0)
                    shared->threadCount.store(1);
                shared->measuredIterations.store(count);
            }
            else
            {
                m_BatchSize = count;
            }
            m_IterationsLeft = 0;
            m_State = kStateStartMeasuring;
            return true;
        }

        case kStateStartMeasuring:
            if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
            {
                uint64_t measured;
                while ((measured = shared->measuredIterations.load()) == 0 && shared->threadCount.load() > 1)
                    CurrentThread::SleepForSeconds(0);
                m_BatchSize = measured;
                shared->readyCount.fetch_add(1);
                // All workers start their measured batch together.
                while (shared->readyCount.load() < shared->threadCount.load() && shared->threadCount.load() != 1)
                    Thread::YieldProcessor();
            }
            m_IterationsLeft = m_BatchSize;
            m_Timer = PAL_Timer_GetHighPrecisionTimerTicks();
            m_State = kStateMeasuring;
            return true;

        case kStateMeasuring:
            m_Timer = PAL_Timer_GetHighPrecisionTimerTicks() - m_Timer;
            if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
            {
                Mutex::AutoLock lock(shared->lock);
                if (m_Timer > shared->longestElapsed)
                    shared->longestElapsed = m_Timer;
                shared->totalElapsed += m_Timer;
            }
            return false;

        default:
            return false;
    }
}

size_t PerformanceTestHelper::CalculateAdjustedIterationsCount(size_t probeIterations, uint64_t elapsedTicks) const
{
    uint64_t count = m_DesiredIterations;
    const uint64_t nanoseconds = TicksToNanoseconds(elapsedTicks);
    if (m_TimeLimit > 0 && nanoseconds > 0)
        count = static_cast<uint64_t>(m_TimeLimit * 1000.0 * static_cast<double>(probeIterations) / static_cast<double>(nanoseconds));

    if (m_ProbingSpent < m_DesiredIterations)
    {
        const uint64_t remaining = m_DesiredIterations - m_ProbingSpent;
        return static_cast<size_t>(count < remaining ? count : remaining);
    }

    ReportFailure(UnitTest::TestDetails(*m_Details, __FILE__, __LINE__),
        "PERFORMANCE_TEST_LOOP spent all iterations for probing. Please increase 'desiredIterationsCount' parameter to guarantee that "
        "the test is running within a specific range. Alternatively make sure the tested functionality is not optimized out by using "
        "OPTIMIZER_PREVENT.");
    return static_cast<size_t>(count < 1 ? count : 1);
}

PerformanceTestHelper::~PerformanceTestHelper()
{
    uint64_t elapsed = m_Timer;
    if (MultiThreadedPerformanceTestDetails* const shared = SharedRecord())
    {
        // The last loop to end reports for all, with the slowest worker's time.
        if (shared->loopCount.fetch_sub(1) != 1)
            return;
        Mutex::AutoLock lock(shared->lock);
        elapsed = shared->longestElapsed;
    }
    if (elapsed == 0 || m_BatchSize == 0)
        return;

    const double milliseconds = 1e-6 * static_cast<double>(TicksToNanoseconds(elapsed)) / static_cast<double>(m_BatchSize);
    UnitTest::TestProperty property;
    property.kind = UnitTest::TestProperty::kDouble;
    property.value.asDouble = milliseconds;
    (*UnitTest::CurrentTest::Results())->OnTestReportPropery(*m_Details, "Time", property);
}

#include "Runtime/Testing/PerformanceTestHelper.h"

#include "External/UnitTest++/src/tests/CurrentTestScope.h"
#include "External/UnitTest++/src/tests/RecordingReporter.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Testing/MultiThreadedPerformanceTestFixture.h"
#include "Runtime/Testing/PerformanceTestData.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <stdint.h>
#include <string.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <string>

UNIT_TEST_SUITE(PerformanceTestHelper)
{
    // Failures and properties of helpers made inside a test, kept away from
    // the running test's own results.
    class PropertyRecorder : public RecordingReporter
    {
    public:
        void ReportTestProperty(UnitTest::TestDetails const&, char const* name, UnitTest::TestProperty const& property) override
        {
            properties[name] = property;
        }

        std::map<std::string, UnitTest::TestProperty> properties;
    };

    struct HelperFixture
    {
        HelperFixture()
            : details("Measured", "Suite", "Performance", "file.cpp", 1)
            , results(&recorder)
            , scope(results, details)
        {
        }

        UnitTest::TestDetails details;
        PropertyRecorder recorder;
        UnitTest::TestResults results;
        CurrentTestScope scope;
    };

    uint64_t NanosecondsToTicks(uint64_t nanoseconds)
    {
        const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
        return nanoseconds * ratio.denominator / ratio.numerator;
    }

    TEST_FIXTURE(HelperFixture, Constructor_StartsProbingWithOneIteration)
    {
        PerformanceTestHelper helper(details, 100, -1);
        CHECK_EQUAL(PerformanceTestHelper::kStateProbing, helper.m_State);
        CHECK_EQUAL(1u, helper.m_BatchSize);
        CHECK_EQUAL(1u, helper.m_IterationsLeft);
        CHECK_EQUAL(100u, helper.m_DesiredIterations);
        helper.m_BatchSize = 0;
    }

    TEST_FIXTURE(HelperFixture, TimeLimit_NegativeMeansDefault_ZeroMeansNone)
    {
        const int limits[][2] = { { -1, 50000 }, { -20, 50000 }, { 0, 0 }, { 300, 300 } };
        for (auto const& limit : limits)
        {
            PerformanceTestHelper helper(details, 10, limit[0]);
            CHECK_EQUAL(limit[1], helper.m_TimeLimit);
            helper.m_BatchSize = 0;
        }
    }

    TEST_FIXTURE(HelperFixture, WithoutTimeLimit_LoopRunsTheBodyDesiredCountPlusTwoTimes)
    {
        int runs = 0;
        PERFORMANCE_TEST_LOOP(10, 0)
        {
            ++runs;
        }
        // One probe of one iteration (two runs), then a measured batch of the
        // nine iterations left (ten runs).
        CHECK_EQUAL(12, runs);
        CHECK_EQUAL(0, recorder.failureReportCount);
    }

    TEST_FIXTURE(HelperFixture, AdjustedCount_FillsTheTimeLimitAtTheProbedSpeed_CappedByWhatIsLeft)
    {
        struct Case
        {
            size_t desired;
            int timeLimit;
            uint64_t probingSpent;
            size_t probeIterations;
            uint64_t elapsedNanoseconds;
            size_t expected;
        };
        const Case cases[] = {
            { 100000, 50000, 21, 16, 1000000, 800 },
            { 500, 50000, 21, 16, 1000000, 479 },
            { 500, 0, 21, 16, 1000000, 479 },
            { 500, 50000, 21, 16, 0, 479 },
        };
        for (Case const& testCase : cases)
        {
            PerformanceTestHelper helper(details, testCase.desired, testCase.timeLimit);
            helper.m_ProbingSpent = testCase.probingSpent;
            CHECK_EQUAL(testCase.expected,
                helper.CalculateAdjustedIterationsCount(testCase.probeIterations, NanosecondsToTicks(testCase.elapsedNanoseconds)));
            helper.m_BatchSize = 0;
        }
        CHECK_EQUAL(0, recorder.failureReportCount);
    }

    TEST_FIXTURE(HelperFixture, ProbingThatSpentEverything_FailsTheTest_AndMeasuresAtMostOneIteration)
    {
        PerformanceTestHelper helper(details, 10, 50000);
        helper.m_ProbingSpent = 10;
        CHECK_EQUAL(1u, helper.CalculateAdjustedIterationsCount(16, NanosecondsToTicks(1000)));
        CHECK_EQUAL(1, recorder.failureReportCount);
        CHECK(strstr(recorder.lastFailedMessage, "PERFORMANCE_TEST_LOOP spent all iterations for probing.") == recorder.lastFailedMessage);
        CHECK_EQUAL("Measured", recorder.lastFailedTestName);
        CHECK(strstr(recorder.lastFailedFilename, "PerformanceTestHelper.cpp") != nullptr);
        helper.m_BatchSize = 0;
    }

    TEST_FIXTURE(HelperFixture, ProbeLongerThanTheLimit_FailsTheTest_AndEndsTheLoop)
    {
        PerformanceTestHelper helper(details, 1000, 100);
        // A probe that started at the timer's origin is far over 100 us.
        helper.m_Timer = 0;
        if (HasARGV("dontReportPerformanceData"))
        {
            // The run accepts slow probes and goes on measuring.
            CHECK(helper.UpdateState());
            CHECK_EQUAL(0, recorder.failureReportCount);
        }
        else
        {
            CHECK(!helper.UpdateState());
            CHECK_EQUAL(1, recorder.failureReportCount);
            CHECK(strstr(recorder.lastFailedMessage, "Probing with 1 iterations took ") == recorder.lastFailedMessage);
            CHECK(strstr(recorder.lastFailedMessage, "ms when the test time limit is 0.100000ms") != nullptr);
        }
        helper.m_BatchSize = 0;
    }

    TEST_FIXTURE(HelperFixture, Destructor_ReportsMillisecondsPerMeasuredIteration)
    {
        {
            PerformanceTestHelper helper(details, 10, 0);
            helper.m_Timer = NanosecondsToTicks(2000000);
            helper.m_BatchSize = 1000;
        }
        CHECK_EQUAL(1u, recorder.properties.size());
        UnitTest::TestProperty const& time = recorder.properties["Time"];
        CHECK_EQUAL(UnitTest::TestProperty::kDouble, time.kind);
        CHECK_CLOSE(0.002, time.value.asDouble, 1e-12);
        CHECK(time.text.empty());
    }

    TEST_FIXTURE(HelperFixture, Destructor_ReportsNothing_WithoutBatchOrTime)
    {
        {
            PerformanceTestHelper noBatch(details, 10, 0);
            noBatch.m_Timer = 5;
            noBatch.m_BatchSize = 0;
            PerformanceTestHelper noTime(details, 10, 0);
            noTime.m_Timer = 0;
            noTime.m_BatchSize = 5;
        }
        CHECK(recorder.properties.empty());
    }

    // Workers without a time limit: the first loop probes once, then every
    // worker measures the batch it published.
    class CountingWorkers : public MultiThreadedPerformanceTestFixture
    {
    public:
        CountingWorkers()
            : MultiThreadedPerformanceTestFixture(3, -1, 0)
        {
            for (std::atomic<int>& runs : m_Runs)
                runs.store(0);
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            int runs = 0;
            PERFORMANCE_TEST_LOOP(10, 0)
            {
                ++runs;
            }
            m_Runs[threadIndex].store(runs);
        }

        std::atomic<int> m_Runs[3];
    };

    TEST_FIXTURE(HelperFixture, MultiThreaded_OneWorkerProbes_AllMeasureTheSameBatch_LastReports)
    {
        CountingWorkers workers;
        workers.Run();
        int runs[3] = { workers.m_Runs[0].load(), workers.m_Runs[1].load(), workers.m_Runs[2].load() };
        std::sort(runs, runs + 3);
        // The prober: two probing runs, then the nine-iteration batch (ten
        // runs); the others only the batch.
        CHECK_EQUAL(10, runs[0]);
        CHECK_EQUAL(10, runs[1]);
        CHECK_EQUAL(12, runs[2]);
        CHECK_EQUAL(0, recorder.failureReportCount);
        MultiThreadedPerformanceTestDetails const* const shared = MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails;
        CHECK_EQUAL(0, shared->loopCount.load());
        CHECK_EQUAL(3, shared->readyCount.load());
        CHECK_EQUAL(9u, shared->measuredIterations.load());
    }

    TEST(MultiThreadedFixture_PublishesItsRecordForItsLifetime)
    {
        CHECK_NULL(MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails);
        {
            CountingWorkers workers;
            CHECK_NOT_NULL(MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails);
            CHECK_EQUAL(3, MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails->threadCount.load());
        }
        CHECK_NULL(MultiThreadedPerformanceTestFixture::s_MultiThreadedPerformanceTestDetails);
    }

    uint32_t FloatBits(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    TEST(NextValue_StepsToTheNextRepresentableFloatAbove)
    {
        struct Case
        {
            float value;
            uint32_t expectedBits;
        };
        const Case cases[] = {
            { 0.0f, 0x00000001u }, { -0.0f, 0x80000001u }, { 1.0f, 0x3F800001u }, { -1.0f, 0xBF7FFFFFu }, { 2.0f, 0x40000001u },
        };
        for (Case const& testCase : cases)
            CHECK_EQUAL(testCase.expectedBits, FloatBits(NextValue(testCase.value)));
    }

    TEST(Generators_AreDeterministic_SeedZeroIncluded)
    {
        float floatsA[64], floatsB[64];
        FillPerformanceTestData(floatsA, 64, -3.0f, 5.0f, 0);
        FillPerformanceTestData(floatsB, 64, -3.0f, 5.0f, 0);
        CHECK_ARRAY_EQUAL(floatsA, floatsB, 64);

        uint64_t wordsA[16], wordsB[16];
        FillPerformanceTestData(wordsA, 16, 7);
        FillPerformanceTestData(wordsB, 16, 7);
        CHECK_ARRAY_EQUAL(wordsA, wordsB, 16);

        uint16_t halvesA[16], halvesB[16];
        FillPerformanceTestDataHalf(halvesA, 16, 0.0f, 1.0f, 3);
        FillPerformanceTestDataHalf(halvesB, 16, 0.0f, 1.0f, 3);
        CHECK_ARRAY_EQUAL(halvesA, halvesB, 16);
    }

    TEST(FloatGenerator_StaysBetweenMinAndTheFloatAboveMax)
    {
        float values[10000];
        FillPerformanceTestData(values, 10000, 0.0f, 1.0f, 5);
        for (float value : values)
            CHECK(value >= 0.0f && value <= NextValue(1.0f));
    }

    TEST(IntegerGenerator_KeepsWithinInclusiveBounds)
    {
        uint32_t values[1000];
        FillPerformanceTestData(values, 1000, 10u, 12u, 1);
        bool seen[3] = {};
        for (uint32_t value : values)
        {
            CHECK(value >= 10u && value <= 12u);
            if (value >= 10u && value <= 12u)
                seen[value - 10u] = true;
        }
        CHECK(seen[0] && seen[1] && seen[2]);
    }

    TEST(IntegerGenerator_OverTheFullRange_DrawsEveryValue)
    {
        uint64_t full[8];
        uint64_t raw[8];
        FillPerformanceTestDataInt(full, 8, 0, UINT64_MAX, 9);
        FillPerformanceTestData(raw, 8, 9);
        CHECK_ARRAY_EQUAL(raw, full, 8);
    }

    TEST(HalfGenerator_ConvertsTheFloatGeneratorsValues)
    {
        float floats[4];
        uint16_t halves[4];
        FillPerformanceTestData(floats, 4, 0.0f, 1.0f, 11);
        FillPerformanceTestDataHalf(halves, 4, 0.0f, 1.0f, 11);
        for (int i = 0; i < 4; ++i)
        {
            uint16_t expected;
            FloatToHalfConverter::Convert(floats[i], expected);
            CHECK_EQUAL(expected, halves[i]);
        }
    }
}

PERFORMANCE_TEST_SUITE(PerformanceTestHelper)
{
    TEST(Loop_ReportsTimePerIteration)
    {
        uint64_t sum = 0;
        uint64_t value = 1;
        PERFORMANCE_TEST_LOOP(1000000, -1)
        {
            sum += PreventOptimization(value);
        }
        CHECK(sum > 0);
    }

    class SummingWorkers : public MultiThreadedPerformanceTestFixture
    {
    public:
        SummingWorkers()
            : MultiThreadedPerformanceTestFixture(4, -1, 0)
        {
        }

        void ThreadFunc(unsigned long) override
        {
            uint64_t sum = 0;
            uint64_t value = 1;
            PERFORMANCE_TEST_LOOP(1000000, -1)
            {
                sum += PreventOptimization(value);
            }
            PreventOptimization(sum);
        }
    };

    TEST_FIXTURE(SummingWorkers, MultiThreadedLoop_ReportsTheSlowestWorkersTime)
    {
        Run();
    }
}

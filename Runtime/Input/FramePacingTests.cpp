#include "Runtime/Testing/Testing.h"

#include "Runtime/Input/FramePacing.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"

#include <math.h>
#include <string>

namespace
{
    using namespace TimeManagerTesting;

    int gQualityVSyncCount = 0;
    int gRefreshRate = 0;
    int QualityVSyncCount() { return gQualityVSyncCount; }
    int RefreshRate() { return gRefreshRate; }

    class TestVRDevice : public IVRDevice
    {
    public:
        bool GetActive() const override { return active; }
        bool GetDisableVSync() const override { return disableVSync; }
        bool active = false;
        bool disableVSync = false;
    };

    // The display side as a test sets it; everything is put back afterwards.
    struct PacingFixture : TimeManagerFixture
    {
        PacingFixture()
            : previousTargetFrameRate(GetTargetFrameRate())
            , previousMaxVSyncCount(GetGraphicsCaps().maxVSyncCount)
            , previousBatchmode(IsBatchmode())
            , previousVRDevice(GetIVRDevice())
        {
            gQualityVSyncCount = 0;
            gRefreshRate = 60;
            SetQualityVSyncCountSource(&QualityVSyncCount);
            SetScreenRefreshRateSource(&RefreshRate);
            SetIsBatchmode(false);
            SetIVRDevice(nullptr);
            SetTargetFrameRate(-1);
        }

        ~PacingFixture()
        {
            SetQualityVSyncCountSource(nullptr);
            SetScreenRefreshRateSource(nullptr);
            SetTargetFrameRate(previousTargetFrameRate);
            GetGraphicsCaps().maxVSyncCount = previousMaxVSyncCount;
            SetIsBatchmode(previousBatchmode);
            SetIVRDevice(previousVRDevice);
        }

        // One frame as the player loop paces it: the frame's work, then the
        // time update's sync point.
        void RunSleepPacedFrame(double workSeconds)
        {
            FakeClock::now += workSeconds;
            timeManager->Sync(TimeManager::kSyncUpdateTime);
            timeManager->Update();
        }

        // One frame paced by the present wait: the display flips every
        // refreshInterval seconds.
        void RunVSyncPacedFrame(double refreshInterval)
        {
            timeManager->Sync(TimeManager::kSyncBeforeWaitForPresent);
            FakeClock::now += refreshInterval;
            timeManager->Sync(TimeManager::kSyncAfterWaitForPresent);
            timeManager->Update();
        }

        int previousTargetFrameRate;
        int previousMaxVSyncCount;
        bool previousBatchmode;
        IVRDevice* previousVRDevice;
        TestVRDevice vrDevice;
    };

    std::string gMarkerEvents;
    void RecordMarkerEvent(const profiling::Marker*, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void*)
    {
        gMarkerEvents += eventType == profiling::kProfilerMarkerEventBegin ? "begin;" : "end;";
    }
}

UNIT_TEST_SUITE(FramePacing)
{
    TEST_FIXTURE(PacingFixture, GetActualTargetFrameRate_DividesTheRefreshRateByTheVSyncCount_OrTakesTheTarget)
    {
        struct Case
        {
            int targetFrameRate;
            int qualityVSyncCount;
            int refreshRate;
            bool batchmode;
            int expected;
        };
        const Case cases[] = {
            { -1, 2, 60, false, 30 },
            { 45, 1, 144, false, 144 },
            { -1, 3, 144, false, 48 },
            { -1, 2, 0, false, 30 }, // no reported rate counts as 60
            { -1, 1, -5, false, 60 },
            { 30, 0, 60, false, 30 },
            { -1, 0, 60, false, -1 },
            { 0, 0, 60, false, -1 },
            { -20, 0, 60, false, -1 },
            { 25, 2, 60, true, 25 }, // batch mode wants no vertical sync
            { -1, 2, 60, true, -1 },
            { -1, 4, 3, false, -1 }, // a rate below the count rounds down to 0
        };
        for (const Case& c : cases)
        {
            SetTargetFrameRate(c.targetFrameRate);
            gQualityVSyncCount = c.qualityVSyncCount;
            gRefreshRate = c.refreshRate;
            SetIsBatchmode(c.batchmode);
            CHECK_EQUAL(c.batchmode ? 0 : c.qualityVSyncCount, GetWantedVSyncCount());
            CHECK_EQUAL(c.expected, GetActualTargetFrameRate());
        }
    }

    TEST_FIXTURE(PacingFixture, WithoutSources_TheVSyncCountIsZero_AndOnlyTheTargetPaces)
    {
        SetQualityVSyncCountSource(nullptr);
        SetScreenRefreshRateSource(nullptr);
        CHECK_EQUAL(0, GetWantedVSyncCount());
        SetTargetFrameRate(50);
        CHECK_EQUAL(50, GetActualTargetFrameRate());
        CHECK_EQUAL(TimeManager::kSyncBehaviourSleepToTargetFrameRate, TimeManager::GetSyncBehaviour());
    }

    TEST_FIXTURE(PacingFixture, GetSyncBehaviour_FollowsTheVRDevice_ThenTheVSyncCount_ThenTheTarget)
    {
        struct Case
        {
            bool vrDevice;
            bool vrActive;
            bool vrDisablesVSync;
            int qualityVSyncCount;
            int maxSupportedVSyncCount;
            int targetFrameRate;
            TimeManager::SyncBehaviour expected;
        };
        const TimeManager::SyncBehaviour none = TimeManager::kSyncBehaviourNone;
        const TimeManager::SyncBehaviour sleep = TimeManager::kSyncBehaviourSleepToTargetFrameRate;
        const TimeManager::SyncBehaviour vSync = TimeManager::kSyncBehaviourVerticalSync;
        const Case cases[] = {
            { true, true, true, 1, 4, 60, none },
            { true, true, false, 0, 4, -1, sleep },
            { true, false, true, 0, 4, -1, none }, // an inactive device that turns vertical sync off
            { true, false, true, 2, 4, -1, none },
            { true, false, false, 2, 4, -1, vSync },
            { false, false, false, 2, 4, -1, vSync },
            { false, false, false, 2, 2, -1, vSync },
            { false, false, false, 2, 1, -1, sleep },
            { false, false, false, 0, 4, 30, sleep },
            { false, false, false, 0, 4, -1, none },
        };
        for (const Case& c : cases)
        {
            vrDevice.active = c.vrActive;
            vrDevice.disableVSync = c.vrDisablesVSync;
            SetIVRDevice(c.vrDevice ? &vrDevice : nullptr);
            gQualityVSyncCount = c.qualityVSyncCount;
            GetGraphicsCaps().maxVSyncCount = c.maxSupportedVSyncCount;
            SetTargetFrameRate(c.targetFrameRate);
            CHECK_EQUAL(c.expected, TimeManager::GetSyncBehaviour());
        }
    }

    TEST_FIXTURE(PacingFixture, VSyncCountAboveTheDevicesMaximum_SleepsToTheRefreshRateOverTheCount)
    {
        gQualityVSyncCount = 2;
        GetGraphicsCaps().maxVSyncCount = 1;
        CHECK_EQUAL(30, GetActualTargetFrameRate());
        CHECK_EQUAL(1.0 / 30.0, timeManager->GetTargetFrameTime());
    }

    TEST_FIXTURE(PacingFixture, Target30_StartsFramesAThirtiethOfASecondApart)
    {
        SetTargetFrameRate(30);
        FakeClock::yieldStep = 0.00001;
        timeManager->Sync(TimeManager::kSyncUpdateTime);
        double previousStart = timeManager->GetFrameStartTime();
        CHECK_EQUAL(FakeClock::now, previousStart);
        const double workPerFrame[] = { 0.002, 0.010, 0.030, 0.0 };
        for (int frame = 0; frame < 60; ++frame)
        {
            const int sleepsBefore = FakeClock::sleepCount;
            RunSleepPacedFrame(workPerFrame[frame % 4]);
            const double start = timeManager->GetFrameStartTime();
            CHECK_CLOSE(1.0 / 30.0, start - previousStart, 0.00002);
            CHECK(start - previousStart >= 1.0 / 30.0);
            CHECK_EQUAL(sleepsBefore + 1, FakeClock::sleepCount);
            previousStart = start;
        }
        CHECK_CLOSE(60.0 / 30.0, FakeClock::now - 100.0, 0.002);
    }

    TEST_FIXTURE(PacingFixture, Sleep_StopsShortOfTheDeadline_AndTheSpinEndsAtIt)
    {
        SetTargetFrameRate(50);
        timeManager->StartSyncFrame();
        FakeClock::now += 0.005;
        FakeClock::yieldStep = 0.000001;
        timeManager->EndSyncFrame(TimeManager::kSyncBehaviourSleepToTargetFrameRate);
        CHECK_EQUAL(1, FakeClock::sleepCount);
        CHECK_CLOSE(0.02 - 0.005 - 0.0001, FakeClock::slept, 1e-12);
        CHECK(FakeClock::yieldCount >= 99 && FakeClock::yieldCount <= 101);
        CHECK(FakeClock::now - timeManager->GetFrameStartTime() >= 0.02);
    }

    TEST_FIXTURE(PacingFixture, AFramePastItsDeadline_WaitsNothing)
    {
        SetTargetFrameRate(50);
        timeManager->StartSyncFrame();
        FakeClock::now += 0.03;
        timeManager->EndSyncFrame(TimeManager::kSyncBehaviourSleepToTargetFrameRate);
        CHECK_EQUAL(0, FakeClock::sleepCount);
        CHECK_EQUAL(0, FakeClock::yieldCount);
    }

    TEST_FIXTURE(PacingFixture, NoTargetAndNoVSync_WaitsNothing_AndRecordsNoFrameStart)
    {
        CHECK_EQUAL(TimeManager::kSyncBehaviourNone, TimeManager::GetSyncBehaviour());
        CHECK_EQUAL(0.0, timeManager->GetTargetFrameTime());
        for (int frame = 0; frame < 10; ++frame)
        {
            const double before = FakeClock::now;
            for (int position = 0; position <= 4; ++position)
                timeManager->Sync(TimeManager::SyncPosition(position));
            CHECK_EQUAL(before, FakeClock::now);
            RunSleepPacedFrame(0.001);
        }
        CHECK_EQUAL(0, FakeClock::sleepCount);
        CHECK_EQUAL(0, FakeClock::yieldCount);
        CHECK_EQUAL(0.0, timeManager->GetFrameStartTime());
    }

    TEST_FIXTURE(PacingFixture, FrozenClock_EndsTheSpinAfterAtMost1000Turns)
    {
        SetTargetFrameRate(30);
        timeManager->StartSyncFrame();
        // Neither the sleep nor the yields move the clock from here on.
        const TimeManagerPlatform frozen = { &FakeClock::Read, [](double) { ++FakeClock::sleepCount; }, &FakeClock::Yield };
        SetTimeManagerPlatform(&frozen);
        timeManager->EndSyncFrame(TimeManager::kSyncBehaviourSleepToTargetFrameRate);
        CHECK_EQUAL(1, FakeClock::sleepCount);
        CHECK(FakeClock::yieldCount >= 1);
        CHECK(FakeClock::yieldCount <= 1000);
    }

    TEST_FIXTURE(PacingFixture, VSync_WaitsOnlyInThePresent_AndTakesTheShortestFrameInterval)
    {
        gQualityVSyncCount = 1;
        CHECK_EQUAL(TimeManager::kSyncBehaviourVerticalSync, TimeManager::GetSyncBehaviour());
        // Before the history fills, some pair joins a frame start to an unwritten entry.
        RunVSyncPacedFrame(1.0 / 60.0);
        CHECK(timeManager->GetTargetFrameTime() <= 0.0);

        const double refreshIntervals[] = { 1.0 / 60.0, 1.0 / 30.0 };
        for (int frame = 0; frame < 150; ++frame)
        {
            const double before = FakeClock::now;
            timeManager->Sync(TimeManager::kSyncPlayerLoopStart);
            timeManager->Sync(TimeManager::kSyncUpdateTime);
            timeManager->Sync(TimeManager::kSyncPlayerLoopEnd);
            CHECK_EQUAL(before, FakeClock::now);
            RunVSyncPacedFrame(refreshIntervals[frame % 2]);
            CHECK_EQUAL(FakeClock::now, timeManager->GetFrameStartTime());
        }
        CHECK_CLOSE(1.0 / 60.0, timeManager->GetTargetFrameTime(), 1e-9);
        CHECK_EQUAL(0, FakeClock::sleepCount);
        CHECK_EQUAL(0, FakeClock::yieldCount);
    }

    TEST_FIXTURE(PacingFixture, VSync_IgnoresThePairThatJoinsTheNewestFrameStartToTheOldest)
    {
        gQualityVSyncCount = 1;
        for (int frame = 0; frame < 100; ++frame)
            RunVSyncPacedFrame(1.0 / 60.0);
        // A long stall: the entries left of the write position are newer than
        // the ones right of it.
        FakeClock::now += 10.0;
        for (int frame = 0; frame < 50; ++frame)
            RunVSyncPacedFrame(1.0 / 60.0);
        CHECK_CLOSE(1.0 / 60.0, timeManager->GetTargetFrameTime(), 1e-9);
    }

    TEST_FIXTURE(PacingFixture, WaitForTargetFPSMarker_SpansTheWaitUntilTheNextFrameStarts)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        if (manager == nullptr)
            return;
        profiling::Marker* marker = manager->GetMarker("WaitForTargetFPS");
        CHECK_NOT_NULL(marker);
        if (marker == nullptr)
            return;
        CHECK_EQUAL(uint16_t(profiling::kVSync), marker->GetCategory());

        profiling::MarkerCallbackRecord record(&RecordMarkerEvent, nullptr);
        manager->RegisterMarkerCallback(&record, marker);
        gMarkerEvents.clear();
        SetTargetFrameRate(60);
        FakeClock::yieldStep = 0.0001;
        timeManager->Sync(TimeManager::kSyncUpdateTime);
        manager->UnregisterMarkerCallback(&record, marker);
        CHECK_EQUAL("begin;end;", gMarkerEvents);
    }

    TEST(CalcInvDeltaTime_InvertsSteps_LongerThanTheShortestStep)
    {
        CHECK_EQUAL(50.0f, CalcInvDeltaTime(0.02f));
        CHECK_EQUAL(0.5f, CalcInvDeltaTime(2.0f));
        CHECK_EQUAL(1.0f, CalcInvDeltaTime(0.00001f));
        CHECK_EQUAL(1.0f, CalcInvDeltaTime(0.0f));
        CHECK_EQUAL(1.0f, CalcInvDeltaTime(-0.5f));
    }

    TEST(TargetFrameRate_StartsAtMinusOne_AndStoresAnyValue)
    {
        const int before = GetTargetFrameRate();
        SetTargetFrameRate(-7);
        CHECK_EQUAL(-7, GetTargetFrameRate());
        SetTargetFrameRateDirect(1000000);
        CHECK_EQUAL(1000000, GetTargetFrameRate());
        SetTargetFrameRate(before);
    }
}

#include "Runtime/Testing/Testing.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeManagerTestFixture.h"

#include <math.h>

namespace
{
    using namespace TimeManagerTesting;

    int gResetTimeCalls = 0;
    void CountResetTime()
    {
        ++gResetTimeCalls;
    }
}

UNIT_TEST_SUITE(TimeManager)
{
    TEST(TimeManager_IsAConcreteGlobalManager_ReachedThroughSlotSeven)
    {
        const Ozmar::Type* type = TypeOf<TimeManager>();
        CHECK_EQUAL("TimeManager", type->GetName());
        CHECK_EQUAL(5, type->GetPersistentTypeID());
        CHECK_EQUAL(TypeOf<GlobalGameManager>(), type->GetBaseClass());
        CHECK(!type->IsAbstract());
        CHECK_EQUAL(type, Ozmar::Type::FindTypeByName("TimeManager"));

        CHECK_NULL(GetTimeManagerPtr());
        TimeManager* manager = CreateObjectFromCode<TimeManager>();
        SetManagerPtrInContext(ManagerContext::kTimeManager, manager);
        CHECK_EQUAL(manager, GetTimeManagerPtr());
        CHECK_EQUAL(manager, &GetTimeManager());
        CHECK_EQUAL("TimeManager", manager->GetName());
        DestroySingleObject(manager);
        CHECK_NULL(GetTimeManagerPtr());
    }

    TEST_FIXTURE(TimeManagerFixture, Reset_GivesTheFourSettingsTheirDefaults)
    {
        timeManager->SetFixedDeltaTime(0.5f);
        timeManager->SetMaximumDeltaTime(2.0f);
        timeManager->SetMaximumParticleDeltaTime(3.0f);
        timeManager->SetTimeScale(4.0f);
        timeManager->Reset();
        CHECK_EQUAL(0.02f, timeManager->GetFixedDeltaTime());
        CHECK_EQUAL(0.33333334f, timeManager->GetMaximumDeltaTime());
        CHECK_EQUAL(1.0f, timeManager->GetTimeScale());
        CHECK_EQUAL(0.03f, timeManager->GetMaximumParticleDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, ResetTime_ClearsTheFrameTimes_AndInvokesTheResetTimeCallbacks)
    {
        struct Case
        {
            bool playing;
            float deltaTime;
            float invDeltaTime;
        };
        const Case cases[] = { { true, 0.02f, 50.0f }, { false, 0.0f, 0.0f } };
        for (const Case& c : cases)
        {
            RunFirstTwoUpdates();
            UpdateAfter(0.1);
            timeManager->StepFixedTime();
            timeManager->SetCaptureDeltaTime(0.5f);
            timeManager->DidFinishLoadingScene();
            const float unscaledDeltaBefore = timeManager->GetDynamicTimeHolder().m_UnscaledDeltaTime;
            FakeClock::now += 7.0;

            gResetTimeCalls = 0;
            GlobalCallbacks::Get().resetTime.Register(&CountResetTime);
            timeManager->ResetTime(c.playing);
            GlobalCallbacks::Get().resetTime.Unregister(&CountResetTime);
            CHECK_EQUAL(1, gResetTimeCalls);

            const TimeManager::TimeHolder& dynamic = timeManager->GetDynamicTimeHolder();
            CHECK_EQUAL(0.0, dynamic.m_CurFrameTime);
            CHECK_EQUAL(0.0, dynamic.m_LastFrameTime);
            CHECK_EQUAL(0.0, dynamic.m_UnscaledTime);
            CHECK_EQUAL(c.deltaTime, dynamic.m_DeltaTime);
            CHECK_EQUAL(c.playing ? 0.02f : unscaledDeltaBefore, dynamic.m_UnscaledDeltaTime);
            CHECK_EQUAL(c.invDeltaTime, dynamic.m_InvDeltaTime);
            CHECK_EQUAL(0.0f, dynamic.m_SmoothDeltaTime);
            CHECK_EQUAL(0.0f, dynamic.m_SmoothingWeight);

            const TimeManager::TimeHolder& fixed = timeManager->GetFixedTimeHolder();
            CHECK_EQUAL(0.0, fixed.m_CurFrameTime);
            CHECK_EQUAL(0.0, fixed.m_LastFrameTime);
            CHECK_EQUAL(0.0, fixed.m_UnscaledTime);
            CHECK_EQUAL(0.02f, fixed.m_UnscaledDeltaTime);
            CHECK_EQUAL(50.0f, fixed.m_InvDeltaTime);

            CHECK_EQUAL(dynamic.m_DeltaTime, timeManager->GetDeltaTime());
            CHECK_EQUAL(0, timeManager->GetFrameCount());
            CHECK_EQUAL(0, timeManager->GetRenderedFrameCount());
            CHECK_EQUAL(0.0f, timeManager->GetCaptureDeltaTime());
            CHECK_EQUAL(0.0, timeManager->GetTimeSinceLevelLoad());
            CHECK_EQUAL(0.0, timeManager->GetRealtime());
            FakeClock::now += 1.5;
            CHECK_EQUAL(1.5, timeManager->GetRealtime());
        }
    }

    TEST_FIXTURE(TimeManagerFixture, FirstUpdateAfterReset_OnlyClearsTheSkipFlag_TheSecondAdvancesByTheFirstFrameStep)
    {
        const float scales[] = { 1.0f, 0.5f, 3.0f };
        for (float scale : scales)
        {
            timeManager->ResetTime(true);
            timeManager->SetTimeScale(scale);
            UpdateAfter(4.0);
            CHECK_EQUAL(0.0, timeManager->GetCurTime());
            CHECK_EQUAL(0.02f, timeManager->GetDeltaTime());
            CHECK_EQUAL(1, timeManager->GetFrameCount());
            // The skip leaves the active values; only the dynamic unscaled time moved.
            CHECK_EQUAL(0.0, timeManager->GetUnscaledTime());
            CHECK_CLOSE(4.0, timeManager->GetDynamicTimeHolder().m_UnscaledTime, 1e-9);

            UpdateAfter(4.0);
            CHECK_EQUAL(double(0.02f * scale), timeManager->GetCurTime());
            CHECK_EQUAL(0.02f * scale, timeManager->GetDeltaTime());
            CHECK_EQUAL(2, timeManager->GetRenderedFrameCount());
        }
    }

    TEST_FIXTURE(TimeManagerFixture, Stall_AdvancesByTheMaximumDeltaTimeTimesTheScale)
    {
        const float scales[] = { 1.0f, 0.5f, 2.0f };
        for (float scale : scales)
        {
            timeManager->ResetTime(true);
            timeManager->SetTimeScale(scale);
            RunFirstTwoUpdates();
            const double before = timeManager->GetCurTime();
            UpdateAfter(2.0);
            CHECK_EQUAL(0.33333334f * scale, timeManager->GetDeltaTime());
            CHECK_EQUAL(before + double(0.33333334f * scale), timeManager->GetCurTime());
            CHECK_CLOSE(2.0f, timeManager->GetUnscaledDeltaTime(), 1e-6f);
        }
    }

    TEST_FIXTURE(TimeManagerFixture, UpdatesWithinAMicrosecond_AdvanceByTheShortestStep)
    {
        const float scales[] = { 1.0f, 4.0f };
        for (float scale : scales)
        {
            timeManager->ResetTime(true);
            timeManager->SetTimeScale(scale);
            RunFirstTwoUpdates();
            const double before = timeManager->GetCurTime();
            UpdateAfter(0.0000005);
            CHECK_EQUAL(before + double(0.00001f * scale), timeManager->GetCurTime());
            CHECK_CLOSE(0.00001f * scale, timeManager->GetDeltaTime(), 1e-11f);
        }
    }

    TEST_FIXTURE(TimeManagerFixture, ElapsedTime_IsFollowedAtScaleOne_AndScaledIn32BitsOtherwise)
    {
        RunFirstTwoUpdates();
        const double start = timeManager->GetCurTime();
        UpdateAfter(0.05);
        CHECK_CLOSE(start + 0.05, timeManager->GetCurTime(), 1e-12);
        CHECK_CLOSE(0.05f, timeManager->GetDeltaTime(), 1e-7f);
        CHECK_CLOSE(1.0f / timeManager->GetDeltaTime(), timeManager->GetInvDeltaTime(), 1e-3f);
        CHECK_EQUAL(start, timeManager->GetActiveTimeHolder().m_LastFrameTime);

        timeManager->SetTimeScale(0.3f);
        const double before = timeManager->GetCurTime();
        UpdateAfter(0.1);
        CHECK_CLOSE(before + double(0.1f * 0.3f), timeManager->GetCurTime(), 1e-9);
        CHECK_CLOSE(0.1f, timeManager->GetUnscaledDeltaTime(), 1e-6f);
    }

    TEST_FIXTURE(TimeManagerFixture, SmoothDeltaTime_StartsAtTheRawDelta_AndThenBlends)
    {
        RunFirstTwoUpdates();
        CHECK_EQUAL(0.02f, timeManager->GetSmoothDeltaTime());
        CHECK_EQUAL(0.0f, timeManager->GetDynamicTimeHolder().m_SmoothingWeight);
        UpdateAfter(0.05);
        CHECK_CLOSE(0.05f, timeManager->GetSmoothDeltaTime(), 1e-7f);
        UpdateAfter(0.1);
        const float share = 0.2f / 0.36f;
        CHECK_CLOSE(0.1f * share + 0.05f * (1.0f - share), timeManager->GetSmoothDeltaTime(), 1e-6f);
        CHECK_CLOSE(0.36f, timeManager->GetDynamicTimeHolder().m_SmoothingWeight, 1e-6f);
    }

    TEST_FIXTURE(TimeManagerFixture, SetFixedDeltaTime_ClampsTheStep_AndRaisesOnlyTheMaximumDeltaTime)
    {
        struct Case
        {
            float value;
            float stored;
            float inverse;
            float maximumDeltaTime;
        };
        const Case cases[] = {
            { 0.0f, 0.0001f, 10000.0f, 0.33333334f },
            { -3.0f, 0.0001f, 10000.0f, 0.33333334f },
            { 20.0f, 10.0f, 0.1f, 10.0f },
            { 0.05f, 0.05f, 1.0f / 0.05f, 0.33333334f },
            { 0.5f, 0.5f, 2.0f, 0.5f },
        };
        for (const Case& c : cases)
        {
            timeManager->Reset();
            timeManager->SetFixedDeltaTime(c.value);
            const TimeManager::TimeHolder& fixed = timeManager->GetFixedTimeHolder();
            CHECK_EQUAL(c.stored, fixed.m_DeltaTime);
            CHECK_EQUAL(c.inverse, fixed.m_InvDeltaTime);
            CHECK_EQUAL(c.stored, fixed.m_SmoothDeltaTime);
            CHECK_EQUAL(c.maximumDeltaTime, timeManager->GetMaximumDeltaTime());
            CHECK_EQUAL(0.03f, timeManager->GetMaximumParticleDeltaTime());
        }
    }

    TEST_FIXTURE(TimeManagerFixture, MaximumDeltaTimes_AreNeverBelowTheFixedStep)
    {
        timeManager->SetMaximumDeltaTime(0.001f);
        CHECK_EQUAL(0.02f, timeManager->GetMaximumDeltaTime());
        timeManager->SetMaximumParticleDeltaTime(0.001f);
        CHECK_EQUAL(0.02f, timeManager->GetMaximumParticleDeltaTime());
        timeManager->SetMaximumDeltaTime(0.25f);
        CHECK_EQUAL(0.25f, timeManager->GetMaximumDeltaTime());
        timeManager->SetMaximumParticleDeltaTime(0.25f);
        CHECK_EQUAL(0.25f, timeManager->GetMaximumParticleDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, SetTimeScale_RefusesANegativeScale_AndKeepsTheOldOne)
    {
        timeManager->SetTimeScale(1.5f);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Time.timeScale is out of range. The value cannot be less than 0.0");
        timeManager->SetTimeScale(-1.0f);
        CHECK_EQUAL(1.5f, timeManager->GetTimeScale());
        timeManager->SetTimeScale(0.0f);
        CHECK_EQUAL(0.0f, timeManager->GetTimeScale());
        timeManager->SetTimeScale(NAN);
        CHECK(isnan(timeManager->GetTimeScale()));
    }

    TEST_FIXTURE(TimeManagerFixture, ScaleZero_StopsDynamicTime_WhileUnscaledTimeRuns_AndFixedStepsStopAfterTheFirst)
    {
        timeManager->SetTimeScale(0.0f);
        RunFirstTwoUpdates();
        CHECK(timeManager->StepFixedTime());
        CHECK_EQUAL(0.0, timeManager->GetFixedTime());
        CHECK(!timeManager->StepFixedTime());
        for (int frame = 0; frame < 5; ++frame)
        {
            UpdateAfter(0.1);
            CHECK_EQUAL(0.0, timeManager->GetCurTime());
            CHECK_EQUAL(0.0f, timeManager->GetDeltaTime());
            CHECK_CLOSE(0.1 * (frame + 1), timeManager->GetUnscaledTime(), 1e-9);
            CHECK(!timeManager->HasFixedTimeStep());
            CHECK(!timeManager->StepFixedTime());
        }
        CHECK_EQUAL(0.0, timeManager->GetFixedUnscaledTime());
        CHECK_EQUAL(0.02f, timeManager->GetFixedUnscaledDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, DidFinishLoadingScene_KeepsTheNextFrame_ThenAdvancesByTheFirstFrameStep)
    {
        timeManager->SetTimeScale(2.0f);
        RunFirstTwoUpdates();
        UpdateAfter(0.1);
        const double timeBefore = timeManager->GetCurTime();
        const float deltaBefore = timeManager->GetDeltaTime();

        timeManager->DidFinishLoadingScene();
        CHECK_EQUAL(0.0, timeManager->GetTimeSinceLevelLoad());
        UpdateAfter(3.0);
        CHECK_EQUAL(timeBefore, timeManager->GetCurTime());
        CHECK_EQUAL(deltaBefore, timeManager->GetDeltaTime());
        CHECK_EQUAL(0.0, timeManager->GetTimeSinceLevelLoad());

        UpdateAfter(0.5);
        CHECK_CLOSE(0.02f * 2.0f, timeManager->GetDeltaTime(), 1e-8f);
        CHECK_CLOSE(0.04, timeManager->GetTimeSinceLevelLoad(), 1e-8);
        UpdateAfter(0.05);
        CHECK_CLOSE(0.1f, timeManager->GetDeltaTime(), 1e-6f);
    }

    TEST_FIXTURE(TimeManagerFixture, SetPause_MakesTheNextFrameAFirstFrame_WhateverTheArgument)
    {
        const bool arguments[] = { true, false };
        for (bool pause : arguments)
        {
            RunFirstTwoUpdates();
            timeManager->SetPause(pause);
            CHECK(!timeManager->IsPaused());
            const double before = timeManager->GetCurTime();
            UpdateAfter(1.0);
            CHECK_EQUAL(0.02f, timeManager->GetDeltaTime());
            CHECK_CLOSE(before + 0.02, timeManager->GetCurTime(), 1e-9);
        }
    }

    TEST_FIXTURE(TimeManagerFixture, CaptureDeltaTime_AdvancesByTheScaledCaptureStep_WhateverTheClockDoes)
    {
        const float scales[] = { 2.0f, 3.0f };
        const double clockSteps[] = { 5.0, 0.0, -1.0, 0.0000001, 0.7 };
        for (float scale : scales)
        {
            timeManager->ResetTime(true);
            timeManager->SetTimeScale(scale);
            timeManager->SetCaptureDeltaTime(0.1f);
            const double step = double(0.1f * scale);
            double expected = 0.0;
            for (double clockStep : clockSteps)
            {
                UpdateAfter(clockStep);
                expected += step;
                CHECK_EQUAL(expected, timeManager->GetCurTime());
                CHECK_EQUAL(float(step), timeManager->GetDeltaTime());
            }
            // The skip flag set by the reset is still pending.
            timeManager->SetCaptureDeltaTime(0.0f);
            UpdateAfter(1.0);
            CHECK_EQUAL(expected, timeManager->GetCurTime());
        }
    }

    TEST_FIXTURE(TimeManagerFixture, FixedSteps_StartAtTimeZeroAfterAReset_AndThenAddTheFixedStep)
    {
        RunFirstTwoUpdates();
        const double expectedFirstPasses[] = { 0.0, double(0.02f) };
        for (double expected : expectedFirstPasses)
        {
            CHECK(timeManager->StepFixedTime());
            CHECK_EQUAL(expected, timeManager->GetFixedTime());
            CHECK(timeManager->IsUsingFixedTimeStep());
            CHECK_EQUAL(expected, timeManager->GetCurTime());
            CHECK_EQUAL(0.02f, timeManager->GetDeltaTime());
        }
        CHECK(!timeManager->StepFixedTime());
        CHECK(!timeManager->IsUsingFixedTimeStep());
        CHECK_EQUAL(timeManager->GetDynamicTimeHolder().m_CurFrameTime, timeManager->GetCurTime());

        UpdateAfter(0.05);
        int passes = 0;
        while (timeManager->StepFixedTime())
        {
            ++passes;
            const TimeManager::TimeHolder& fixed = timeManager->GetFixedTimeHolder();
            const TimeManager::TimeHolder& dynamic = timeManager->GetDynamicTimeHolder();
            CHECK_EQUAL(fixed.m_LastFrameTime + double(0.02f), fixed.m_CurFrameTime);
            CHECK_EQUAL(fixed.m_CurFrameTime - dynamic.m_CurFrameTime + dynamic.m_UnscaledTime, fixed.m_UnscaledTime);
        }
        CHECK_EQUAL(2, passes);
        CHECK_CLOSE(0.06, timeManager->GetFixedTime(), 1e-7);
        CHECK_CLOSE(0.02f, timeManager->GetFixedUnscaledDeltaTime(), 1e-6f);
    }

    TEST_FIXTURE(TimeManagerFixture, CheckConsistency_ClampsTheStoredFixedStep_AndRaisesBothMaximums)
    {
        struct Case
        {
            float fixedDeltaTime;
            float maximumDeltaTime;
            float maximumParticleDeltaTime;
            float expectedFixed;
            float expectedMaximum;
            float expectedParticleMaximum;
        };
        const Case cases[] = {
            { 0.0f, 0.33333334f, 0.03f, 0.0001f, 0.33333334f, 0.03f },
            { 50.0f, 0.5f, 0.03f, 10.0f, 10.0f, 10.0f },
            { 0.1f, 0.05f, 0.01f, 0.1f, 0.1f, 0.1f },
            { 0.02f, 0.5f, 0.04f, 0.02f, 0.5f, 0.04f },
        };
        for (const Case& c : cases)
        {
            // Stored values as a reader leaves them, before any check.
            TimeManager::TimeHolder& fixed = const_cast<TimeManager::TimeHolder&>(timeManager->GetFixedTimeHolder());
            fixed.m_DeltaTime = 0.0f;
            timeManager->SetMaximumDeltaTime(c.maximumDeltaTime);
            timeManager->SetMaximumParticleDeltaTime(c.maximumParticleDeltaTime);
            fixed.m_DeltaTime = c.fixedDeltaTime;
            timeManager->CheckConsistency();
            timeManager->AwakeFromLoad(kDefaultAwakeFromLoad);
            CHECK_EQUAL(c.expectedFixed, timeManager->GetFixedDeltaTime());
            CHECK_EQUAL(c.expectedMaximum, timeManager->GetMaximumDeltaTime());
            CHECK_EQUAL(c.expectedParticleMaximum, timeManager->GetMaximumParticleDeltaTime());
            CHECK_EQUAL(c.expectedFixed, fixed.m_SmoothDeltaTime);
            CHECK_EQUAL(1.0f / c.expectedFixed, fixed.m_InvDeltaTime);
        }
    }
}

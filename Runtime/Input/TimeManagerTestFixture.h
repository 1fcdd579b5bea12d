#pragma once
// Test support only: a time manager on a clock the test moves by hand. The
// fake sleep advances the clock by the time asked; each yield advances it by
// the yield step (0 freezes the spin) and is counted.

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeManagerPlatform.h"

namespace TimeManagerTesting
{
    struct FakeClock
    {
        static inline double now = 0.0;
        static inline double yieldStep = 0.0;
        static inline double slept = 0.0;
        static inline int sleepCount = 0;
        static inline int yieldCount = 0;

        static double Read() { return now; }
        static void Sleep(double seconds)
        {
            ++sleepCount;
            slept += seconds;
            now += seconds;
        }
        static void Yield()
        {
            ++yieldCount;
            now += yieldStep;
        }

        static void Start(double startTime)
        {
            now = startTime;
            yieldStep = 0.0;
            slept = 0.0;
            sleepCount = 0;
            yieldCount = 0;
        }
    };

    inline const TimeManagerPlatform kFakePlatform = { &FakeClock::Read, &FakeClock::Sleep, &FakeClock::Yield };

    struct TimeManagerFixture
    {
        TimeManagerFixture()
        {
            FakeClock::Start(100.0);
            SetTimeManagerPlatform(&kFakePlatform);
            timeManager = CreateObjectFromCode<TimeManager>();
            timeManager->ResetTime(true);
        }

        ~TimeManagerFixture()
        {
            DestroySingleObject(timeManager);
            SetTimeManagerPlatform(nullptr);
        }

        // One frame: the clock moves on, then the frame's time update.
        void UpdateAfter(double seconds)
        {
            FakeClock::now += seconds;
            timeManager->Update();
        }

        // The update that only clears the skip flag, and the first frame's.
        void RunFirstTwoUpdates()
        {
            UpdateAfter(0.0);
            UpdateAfter(0.0);
        }

        TimeManager* timeManager;
    };
}

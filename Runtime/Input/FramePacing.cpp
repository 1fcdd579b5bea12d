#include "Runtime/Input/FramePacing.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeManagerPlatform.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"

#include <math.h>

namespace
{
    int gTargetFrameRate = -1;
    FramePacingValueSource* gQualityVSyncCountSource = nullptr;
    FramePacingValueSource* gScreenRefreshRateSource = nullptr;

    // A display that reports no refresh rate is taken to run at this rate.
    const int kDefaultRefreshRate = 60;

    int ReadSource(FramePacingValueSource* source)
    {
        return source != nullptr ? source() : 0;
    }
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    gTargetFrameRate = frameRate;
}

void SetTargetFrameRateDirect(int frameRate)
{
    gTargetFrameRate = frameRate;
}

void SetQualityVSyncCountSource(FramePacingValueSource* source)
{
    gQualityVSyncCountSource = source;
}

void SetScreenRefreshRateSource(FramePacingValueSource* source)
{
    gScreenRefreshRateSource = source;
}

int GetWantedVSyncCount()
{
    if (IsBatchmode())
        return 0;
    IVRDevice* vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && vrDevice->GetDisableVSync())
        return 0;
    return ReadSource(gQualityVSyncCountSource);
}

int GetMaxSupportedVSyncCount()
{
    return GetGraphicsCaps().maxVSyncCount;
}

int GetActualTargetFrameRate()
{
    int frameRate = gTargetFrameRate;
    const int vSyncCount = GetWantedVSyncCount();
    if (vSyncCount > 0)
    {
        int refreshRate = ReadSource(gScreenRefreshRateSource);
        if (refreshRate <= 0)
            refreshRate = kDefaultRefreshRate;
        frameRate = refreshRate / vSyncCount;
    }
    return frameRate > 0 ? frameRate : -1;
}

float CalcInvDeltaTime(float dt)
{
    return dt > 0.00001 ? 1.0f / dt : 1.0f;
}

// The time manager's share: deciding the behaviour and carrying it out at
// the sync positions.

namespace
{
    // Begun when the wait for the frame's deadline starts, ended when the
    // next frame's start is recorded.
    profiling::Marker gWaitForTargetFPSMarker(profiling::kVSync, "WaitForTargetFPS", 0);

    // Sleeping stops this short of the deadline; a yielding spin does the rest.
    const double kSleepMargin = 0.0001;
    // The spin checks that the clock still moves once per this many turns.
    const int kSpinTurnsPerClockCheck = 1000;
}

TimeManager::SyncBehaviour TimeManager::GetSyncBehaviour()
{
    IVRDevice* vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && vrDevice->GetActive())
        return vrDevice->GetDisableVSync() ? kSyncBehaviourNone : kSyncBehaviourSleepToTargetFrameRate;
    const int vSyncCount = GetWantedVSyncCount();
    if (vSyncCount > 0)
        return vSyncCount > GetMaxSupportedVSyncCount() ? kSyncBehaviourSleepToTargetFrameRate : kSyncBehaviourVerticalSync;
    return GetActualTargetFrameRate() > 0 ? kSyncBehaviourSleepToTargetFrameRate : kSyncBehaviourNone;
}

double TimeManager::GetTargetFrameTime() const
{
    switch (GetSyncBehaviour())
    {
        case kSyncBehaviourSleepToTargetFrameRate:
            return 1.0 / GetActualTargetFrameRate();
        case kSyncBehaviourVerticalSync:
        {
            // The pair at the write position joins the newest entry to the oldest.
            const int newestToOldest = m_FrameCount % kFrameStartHistoryCount;
            double shortest = INFINITY;
            for (int k = 1; k < kFrameStartHistoryCount; ++k)
            {
                if (k == newestToOldest)
                    continue;
                const double interval = m_FrameStartHistory[k] - m_FrameStartHistory[k - 1];
                if (interval < shortest)
                    shortest = interval;
            }
            return shortest;
        }
        case kSyncBehaviourNone:
            break;
    }
    return 0.0;
}

void TimeManager::Sync(SyncPosition position)
{
    const SyncBehaviour behaviour = GetSyncBehaviour();
    switch (behaviour)
    {
        case kSyncBehaviourNone:
            break;
        case kSyncBehaviourSleepToTargetFrameRate:
            if (position == kSyncUpdateTime)
            {
                EndSyncFrame(behaviour);
                StartSyncFrame();
            }
            break;
        case kSyncBehaviourVerticalSync:
            if (position == kSyncBeforeWaitForPresent)
                EndSyncFrame(behaviour);
            else if (position == kSyncAfterWaitForPresent)
                StartSyncFrame();
            break;
    }
}

void TimeManager::StartSyncFrame()
{
    m_FrameStartTime = GetTimeManagerPlatform().clock();
    m_FrameStartHistory[m_FrameCount % kFrameStartHistoryCount] = m_FrameStartTime;
    profiler_end(&gWaitForTargetFPSMarker);
}

void TimeManager::EndSyncFrame(SyncBehaviour behaviour)
{
    profiler_begin(&gWaitForTargetFPSMarker);
    const double targetFrameTime = GetTargetFrameTime();
    if (targetFrameTime <= 0.0)
        return;
    // With vertical sync the render thread's wait for the present paces the frame.
    if (behaviour == kSyncBehaviourVerticalSync)
        return;

    const TimeManagerPlatform& platform = GetTimeManagerPlatform();
    const double elapsed = platform.clock() - m_FrameStartTime;
    if (fabs(elapsed) <= 0.000001 && IsHumanControllingUs())
        return;
    if (elapsed >= targetFrameTime)
        return;

    const double remaining = targetFrameTime - elapsed;
    if (remaining > kSleepMargin)
        platform.sleep(remaining - kSleepMargin);

    // A clock that stops moving ends the wait.
    double lastCheckedClock = platform.clock();
    int turns = 0;
    while (platform.clock() - m_FrameStartTime < targetFrameTime)
    {
        platform.yield();
        if (++turns == kSpinTurnsPerClockCheck)
        {
            turns = 0;
            const double now = platform.clock();
            if (now == lastCheckedClock)
                break;
            lastCheckedClock = now;
        }
    }
}

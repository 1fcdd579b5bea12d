#include "Runtime/Input/TimeManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/FramePacing.h"
#include "Runtime/Input/TimeManagerPlatform.h"
#include "Runtime/Logging/LogAssert.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

OZMAR_CLASS_TRAITS(TimeManager, "", "TimeManager", 5, kTypeFlagNone)

namespace
{
    const float kDefaultFixedDeltaTime = 0.02f;
    const float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
    const float kDefaultMaximumParticleDeltaTime = 0.03f;
    const float kMinimumFixedDeltaTime = 0.0001f;
    const float kMaximumFixedDeltaTime = 10.0f;
    // The step of the first frame after a reset, a load or a pause, and the
    // shortest step a frame may take.
    const float kFirstFrameDeltaTime = 0.02f;
    const float kMinimumFrameDeltaTime = 0.00001f;

    double Clock()
    {
        return GetTimeManagerPlatform().clock();
    }
}

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_FixedTime()
    , m_DynamicTime()
    , m_ActiveTime()
    , m_SkipNextUpdate(false)
    , m_FirstFrame(false)
    , m_FirstFixedStep(false)
    , m_FrameCount(0)
    , m_RenderedFrameCount(0)
    , m_AlwaysZero(0)
    , m_CaptureDeltaTime(0.0f)
    , m_ZeroTime(0.0)
    , m_ClockOrigin(0.0)
    , m_LevelLoadOffset(0.0)
    , m_IsPaused(false)
    , m_IsInFixedTimeStep(false)
    , m_TimeScale(1.0f)
    , m_MaximumDeltaTime(kDefaultMaximumDeltaTime)
    , m_MaximumParticleDeltaTime(kDefaultMaximumParticleDeltaTime)
    , m_FrameStartTime(0.0)
{
    memset(m_FrameStartHistory, 0, sizeof(m_FrameStartHistory));
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    ResetTime(IsWorldPlaying());
}

void TimeManager::Reset()
{
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    m_MaximumDeltaTime = kDefaultMaximumDeltaTime;
    m_TimeScale = 1.0f;
    m_MaximumParticleDeltaTime = kDefaultMaximumParticleDeltaTime;
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode)
{
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    float& fixedDeltaTime = m_FixedTime.m_DeltaTime;
    if (fixedDeltaTime < kMinimumFixedDeltaTime)
        fixedDeltaTime = kMinimumFixedDeltaTime;
    if (fixedDeltaTime > kMaximumFixedDeltaTime)
        fixedDeltaTime = kMaximumFixedDeltaTime;
    if (m_MaximumDeltaTime < fixedDeltaTime)
        m_MaximumDeltaTime = fixedDeltaTime;
    if (m_MaximumParticleDeltaTime < fixedDeltaTime)
        m_MaximumParticleDeltaTime = fixedDeltaTime;
}

void TimeManager::ResetTime(bool playing)
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_UnscaledTime = 0.0;
    if (playing)
    {
        m_DynamicTime.m_DeltaTime = kFirstFrameDeltaTime;
        m_DynamicTime.m_UnscaledDeltaTime = kFirstFrameDeltaTime;
        m_DynamicTime.m_InvDeltaTime = 1.0f / kFirstFrameDeltaTime;
    }
    else
    {
        m_DynamicTime.m_DeltaTime = 0.0f;
        m_DynamicTime.m_InvDeltaTime = 0.0f;
    }
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_UnscaledTime = 0.0;
    m_FixedTime.m_UnscaledDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;

    m_SkipNextUpdate = true;
    m_FirstFrame = true;
    m_FirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;

    m_ZeroTime = Clock();
    m_ClockOrigin = m_ZeroTime;
    m_LevelLoadOffset = 0.0;
    m_CaptureDeltaTime = 0.0f;

    INVOKE_GLOBAL_CALLBACK(resetTime);
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    if (m_IsPaused)
        return;

    const double now = Clock();
    TimeHolder& dynamic = m_DynamicTime;
    const double unscaledTime = now - m_ClockOrigin;
    dynamic.m_UnscaledDeltaTime = float(unscaledTime - dynamic.m_UnscaledTime);
    dynamic.m_UnscaledTime = unscaledTime;

    // Products of a 32-bit step and the scale stay in 32 bits before they
    // join the 64-bit time.
    const double current = dynamic.m_CurFrameTime;
    const float scale = m_TimeScale;
    double next;
    if (m_CaptureDeltaTime > 0.0f)
        next = current + double(m_CaptureDeltaTime * scale);
    else if (m_SkipNextUpdate)
    {
        m_SkipNextUpdate = false;
        return;
    }
    else if (m_FirstFrame)
        next = current + double(kFirstFrameDeltaTime * scale);
    else
    {
        const double elapsed = (now - m_ZeroTime) - current;
        if (elapsed > m_MaximumDeltaTime)
            next = current + double(m_MaximumDeltaTime * scale);
        else if (elapsed < 0.00001)
            next = current + double(kMinimumFrameDeltaTime * scale);
        else if (fabs(double(scale) - 1.0) <= 0.000001)
            next = now - m_ZeroTime;
        else
            next = current + double(float(elapsed) * scale);
    }

    dynamic.m_LastFrameTime = current;
    dynamic.m_CurFrameTime = next;
    dynamic.m_DeltaTime = float(next - current);
    dynamic.m_InvDeltaTime = CalcInvDeltaTime(dynamic.m_DeltaTime);

    dynamic.m_SmoothingWeight = dynamic.m_SmoothingWeight * 0.8f + 0.2f;
    const float newFrameShare = 0.2f / dynamic.m_SmoothingWeight;
    dynamic.m_SmoothDeltaTime = dynamic.m_DeltaTime * newFrameShare + dynamic.m_SmoothDeltaTime * (1.0f - newFrameShare);

    m_ActiveTime = dynamic;
    m_ZeroTime = now - next;

    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        dynamic.m_SmoothingWeight = 0.0f;
    }
}

bool TimeManager::HasFixedTimeStep() const
{
    if (m_FixedTime.m_CurFrameTime + double(m_FixedTime.m_DeltaTime) <= m_DynamicTime.m_CurFrameTime)
        return true;
    return m_FirstFixedStep;
}

bool TimeManager::StepFixedTime()
{
    if (!HasFixedTimeStep())
    {
        m_IsInFixedTimeStep = false;
        m_ActiveTime = m_DynamicTime;
        return false;
    }

    TimeHolder& fixed = m_FixedTime;
    fixed.m_LastFrameTime = fixed.m_CurFrameTime;
    // The first step after a reset runs at time 0.
    if (!m_FirstFixedStep)
        fixed.m_CurFrameTime += fixed.m_DeltaTime;
    if (m_TimeScale != 0.0f)
    {
        const double unscaledTime = (fixed.m_CurFrameTime - m_DynamicTime.m_CurFrameTime) / m_TimeScale + m_DynamicTime.m_UnscaledTime;
        fixed.m_UnscaledDeltaTime = float(unscaledTime - fixed.m_UnscaledTime);
        fixed.m_UnscaledTime = unscaledTime;
    }
    m_IsInFixedTimeStep = true;
    m_FirstFixedStep = false;
    m_ActiveTime = fixed;
    return true;
}

void TimeManager::DidFinishLoadingScene()
{
    m_SkipNextUpdate = true;
    m_FirstFrame = true;
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
}

void TimeManager::SetPause(bool)
{
    m_FirstFrame = true;
}

void TimeManager::SetFixedDeltaTime(float fixedDeltaTime)
{
    TimeHolder& fixed = m_FixedTime;
    if (fixedDeltaTime < kMinimumFixedDeltaTime)
    {
        fixed.m_DeltaTime = kMinimumFixedDeltaTime;
        fixed.m_InvDeltaTime = 1.0f / kMinimumFixedDeltaTime;
    }
    else if (fixedDeltaTime > kMaximumFixedDeltaTime)
    {
        fixed.m_DeltaTime = kMaximumFixedDeltaTime;
        fixed.m_InvDeltaTime = 1.0f / kMaximumFixedDeltaTime;
    }
    else
    {
        fixed.m_DeltaTime = fixedDeltaTime;
        fixed.m_InvDeltaTime = 1.0f / fixedDeltaTime;
    }
    fixed.m_SmoothDeltaTime = fixed.m_DeltaTime;
    SetMaximumDeltaTime(m_MaximumDeltaTime);
}

void TimeManager::SetMaximumDeltaTime(float maximumDeltaTime)
{
    m_MaximumDeltaTime = maximumDeltaTime > m_FixedTime.m_DeltaTime ? maximumDeltaTime : m_FixedTime.m_DeltaTime;
}

void TimeManager::SetMaximumParticleDeltaTime(float maximumDeltaTime)
{
    m_MaximumParticleDeltaTime = maximumDeltaTime > m_FixedTime.m_DeltaTime ? maximumDeltaTime : m_FixedTime.m_DeltaTime;
}

void TimeManager::SetTimeScale(float scale)
{
    const float kMinimumTimeScale = 0.0f;
    if (scale < kMinimumTimeScale)
    {
        char message[128];
        snprintf(message, sizeof(message), "Time.timeScale is out of range. The value cannot be less than %.1f", double(kMinimumTimeScale));
        DebugStringToFile(message, "Runtime/Input/TimeManager", __LINE__, -1, kError);
        return;
    }
    m_TimeScale = scale;
}

double TimeManager::GetRealtime() const
{
    return Clock() - m_ClockOrigin;
}

TimeManager& GetTimeManager()
{
    return *static_cast<TimeManager*>(GetManagerFromContext(ManagerContext::kTimeManager));
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
}

void TimeManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<TimeManager>("Core");
}

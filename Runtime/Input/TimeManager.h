#pragma once
// The global manager that owns game time: the scaled and unscaled time of the
// frame, its delta and smoothed delta, the fixed step physics and fixed-rate
// scripts run on, the time scale, the frame counters, the time since the last
// scene load, and the pacing of frames (FramePacing.cpp). Only the four
// settings are serialized; the cluster state record carries the rest.
// Main thread only (Sync also runs on the thread that waits for presents,
// at positions that never overlap the main thread's within a frame).

#include "Runtime/BaseClasses/GameManager.h"

#include <stdint.h>

class TimeManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)
public:
    // One set of frame-time values.
    struct TimeHolder
    {
        double m_CurFrameTime; // scaled time of the current frame or step
        double m_LastFrameTime; // current time of the previous frame or step
        double m_UnscaledTime;
        float m_DeltaTime;
        float m_UnscaledDeltaTime;
        float m_SmoothDeltaTime;
        float m_SmoothingWeight; // tends to 1; 0 right after a reset
        float m_InvDeltaTime;
    };

    enum SyncBehaviour
    {
        kSyncBehaviourNone,
        kSyncBehaviourSleepToTargetFrameRate,
        kSyncBehaviourVerticalSync,
    };

    // The points of a frame that call Sync.
    enum SyncPosition
    {
        kSyncPlayerLoopStart = 0,
        kSyncPlayerLoopEnd = 1,
        kSyncBeforeWaitForPresent = 2,
        kSyncAfterWaitForPresent = 3,
        kSyncUpdateTime = 4,
    };

    static const int kFrameStartHistoryCount = 100;

    TimeManager(MemLabelId label, ObjectCreationMode mode);
    ~TimeManager() override { ThreadedCleanup(); }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void VirtualRedirectTransfer(StreamedBinaryWrite& transfer) override;
    void VirtualRedirectTransfer(StreamedBinaryRead& transfer) override;
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override;
    void VirtualRedirectTransfer(GenerateTypeTreeTransfer& transfer) override;
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override;

    // The four settings.
    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The whole state, for display-cluster synchronisation.
    void VirtualTransferState(StreamedBinaryWrite& transfer);
    void VirtualTransferState(StreamedBinaryRead& transfer);

    // Time keeping.
    void ResetTime(bool playing);
    // Once per frame.
    void Update();
    bool HasFixedTimeStep() const;
    // Before each pass of the fixed-update phase; the phase runs while true.
    bool StepFixedTime();
    // After a scene load: the load's duration never shows up as a delta.
    void DidFinishLoadingScene();
    // Any argument: the first frame after it advances by the first-frame step.
    void SetPause(bool pause);

    // Setters with their limits.
    void SetFixedDeltaTime(float fixedDeltaTime);
    void SetMaximumDeltaTime(float maximumDeltaTime);
    void SetMaximumParticleDeltaTime(float maximumDeltaTime);
    void SetTimeScale(float scale);
    void SetCaptureDeltaTime(float captureDeltaTime) { m_CaptureDeltaTime = captureDeltaTime; }

    // What scripts read.
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    double GetUnscaledTime() const { return m_ActiveTime.m_UnscaledTime; }
    float GetUnscaledDeltaTime() const { return m_ActiveTime.m_UnscaledDeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    double GetFixedUnscaledTime() const { return m_FixedTime.m_UnscaledTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    float GetFixedUnscaledDeltaTime() const { return m_FixedTime.m_UnscaledDeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    float GetMaximumParticleDeltaTime() const { return m_MaximumParticleDeltaTime; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    float GetCaptureDeltaTime() const { return m_CaptureDeltaTime; }
    bool IsUsingFixedTimeStep() const { return m_IsInFixedTimeStep; }
    // Unscaled seconds since the last reset.
    double GetRealtime() const;

    const TimeHolder& GetDynamicTimeHolder() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTimeHolder() const { return m_FixedTime; }
    const TimeHolder& GetActiveTimeHolder() const { return m_ActiveTime; }
    bool IsPaused() const { return m_IsPaused; }

    // Frame pacing (FramePacing.cpp).
    static SyncBehaviour GetSyncBehaviour();
    // Seconds a frame should last: 0 without pacing.
    double GetTargetFrameTime() const;
    void Sync(SyncPosition position);
    void StartSyncFrame();
    void EndSyncFrame(SyncBehaviour behaviour);
    double GetFrameStartTime() const { return m_FrameStartTime; }

private:
    void ThreadedCleanup() {}
    template<typename TransferFunction>
    void TransferState(TransferFunction& transfer);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime; // a copy of one of the two

    bool m_SkipNextUpdate;
    bool m_FirstFrame;
    bool m_FirstFixedStep;
    int32_t m_FrameCount;
    int32_t m_RenderedFrameCount;
    int32_t m_AlwaysZero; // kept for the state record
    float m_CaptureDeltaTime; // 0: off
    double m_ZeroTime; // clock reading at which dynamic time was 0
    double m_ClockOrigin; // clock reading at the last reset
    double m_LevelLoadOffset;
    bool m_IsPaused; // changed by the state transfer only
    bool m_IsInFixedTimeStep;
    float m_TimeScale;
    float m_MaximumDeltaTime;
    float m_MaximumParticleDeltaTime;

    double m_FrameStartTime;
    double m_FrameStartHistory[kFrameStartHistoryCount]; // by frame count modulo 100
};

// Manager slot 7; the second gives null before the manager exists.
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

namespace TimeManagerClasses
{
    // TimeManager, module "Core".
    void RegisterClasses();
}

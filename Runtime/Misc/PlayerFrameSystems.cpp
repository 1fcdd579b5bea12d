#include "Runtime/Misc/PlayerFrameSystems.h"

#include "Generated/ApplicationProxy.h"
#include "Generated/OzmarSynchronizationContextProxy.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureStreamingManager.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopEvents.h"
#include "Runtime/Misc/PlayerRendering.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
    profiling::Marker gPlayerEndOfFrameMarker(profiling::kScripts, "PlayerEndOfFrame", 0);
    profiling::Marker gPlayerCleanupCachedDataMarker(profiling::kGUI, "PlayerCleanupCachedData", 0);
    profiling::Marker gCleanupUnusedCachedDataMarker(profiling::kPlayerLoop, "Cleanup Unused Cached Data", 0);
    profiling::Marker gLoadingUpdatePreloadingMarker(profiling::kPlayerLoop, "Loading.UpdatePreloading", 0);

    // Pooled render data unused for this many collections is released.
    const int kCachedDataCollections = 15;

    // Whether a text field had input focus when the pre-update ran this frame.
    bool gTextFieldFocusAtPreUpdate = false;

    GfxDevice* DeviceIfPresentMode(GfxDevicePresentMode mode)
    {
        GfxDevice* device = GetGfxDevicePtr();
        return device != nullptr && device->GetPresentMode() == mode ? device : nullptr;
    }

    void RunDelayedCalls(int modeMask)
    {
        if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
            manager->Update(modeMask);
    }

    // A cluster node that follows its master takes its time from it.
    bool AdvancesOwnTime()
    {
        const IClusterRenderer* cluster = GetIClusterRenderer();
        return cluster == nullptr || cluster->IsMasterOfCluster() || cluster->IsDisconnected();
    }

    void PlayerUpdateTime()
    {
        if (!AdvancesOwnTime())
            return;
        TimeManager* timeManager = GetTimeManagerPtr();
        if (timeManager != nullptr)
            timeManager->Sync(TimeManager::kSyncUpdateTime);
        RenderManager& renderManager = GetRenderManager();
        if (renderManager.AreCamerasUsingMotionVectors())
        {
            gRendererUpdateManager.AdvanceFrameIndex();
            renderManager.UpdatePreviousFrameMatrices();
        }
        if (timeManager != nullptr)
            timeManager->Update();
    }

    void PollPlayerConnection()
    {
        if (PlayerConnection::IsInitialized())
            PlayerConnection::Get().Poll();
    }

    // No sample of its own: it closes the frame's "PlayerLoop" sample, so
    // that each profiler frame spans one whole player-loop frame.
    void ProfilerStartFrame()
    {
        if (DeviceIfPresentMode(kGfxDevicePresentBeforeUpdate) != nullptr)
            profiler_record_global_stats();
        profiling::Marker* playerLoop = profiling::CallbacksProfilerBase::CreateDynamicSampler("PlayerLoop");
        profiling::CallbacksProfilerBase::EndSampleInternal(playerLoop);
        profiler_start_new_frame();
        profiling::CallbacksProfilerBase::BeginSampleInternal(playerLoop);
        GfxDevice* device = GetGfxDevicePtr();
        if (device != nullptr && profiler_is_enabled())
            device->BeginFrameStats();
    }

    void GpuTimestamp() { gpu_time_sample(); }

    void ProcessMouseInWindow()
    {
        if (IsBatchmode())
            return;
        if (ScreenManager* screenManager = GetScreenManagerPtr())
            screenManager->UpdateCursorInsideWindowFromInputManager();
    }

    void ClearLines() {}

    void PresentBeforeUpdate()
    {
        if (!IsBatchmode() && DeviceIfPresentMode(kGfxDevicePresentBeforeUpdate) != nullptr && HasFrameToPresent())
            PresentAndSync();
    }

    void ResetFrameStatsAfterPresent()
    {
        if (GfxDevice* device = DeviceIfPresentMode(kGfxDevicePresentBeforeUpdate))
            device->ResetFrameStats();
    }

    void UpdatePreloading()
    {
        PROFILER_AUTO(gLoadingUpdatePreloadingMarker);
        GetPreloadManager().UpdatePreloading();
    }

    void RendererNotifyInvisible() { GetRendererScene().NotifyInvisible(); }

    void CleanupUnusedCachedData()
    {
        PROFILER_AUTO(gCleanupUnusedCachedDataMarker);
        PlayerCleanupCachedData();
    }

    void UpdateInputManager()
    {
        if (IsWorldPlayingThisFrame())
            GetInputManager().ProcessInput();
    }

    void RunDelayedStartupFrame() { RunDelayedCalls(DelayedCallManager::kRunStartupFrame); }

    void RunBehaviourFixedUpdate()
    {
        if (IsWorldPlayingThisFrame() && BehaviourManagers::Exist())
            GetFixedBehaviourManager().Update();
    }

    void RunDelayedFixedFrameRate()
    {
        if (IsWorldPlayingThisFrame())
            RunDelayedCalls(DelayedCallManager::kRunFixedFrameRate);
    }

    void CheckTextFieldInput() { gTextFieldFocusAtPreUpdate = GetInputManager().GetTextFieldInput(); }

    void RunBehaviourUpdate()
    {
        if (BehaviourManagers::Exist())
            GetBehaviourManager().Update();
    }

    void RunDelayedDynamicFrameRate() { RunDelayedCalls(DelayedCallManager::kRunDynamicFrameRate); }

    void RunDelayedTasks() { Scripting::OzmarEngine::OzmarSynchronizationContextProxy::ExecuteTasks(); }

    void RunBehaviourLateUpdate()
    {
        if (BehaviourManagers::Exist())
            GetLateBehaviourManager().Update();
    }

    void UpdateCustomRenderTextures()
    {
        GfxDevice* device = GetGfxDevicePtr();
        if (device != nullptr && device->IsValidState())
            CustomRenderTextureManager::Update(false);
    }

    void UpdateAllRenderers() { GetRenderManager().UpdateAllRenderers(); }

    void FinishFrameRendering()
    {
        if (!IsBatchmode())
            PlayerRender(false);
    }

    void BatchModeUpdate()
    {
        if (IsBatchmode())
            GetRenderManager().BatchModeUpdate();
    }

    void SendFrameComplete() { PlayerSendFrameComplete(true); }

    void PresentAfterDrawStep()
    {
        if (IsBatchmode())
            return;
        const GfxDevicePresentMode mode = GetPlayerPresentMode();
        GfxDevice* device = GetGfxDevicePtr();
        if (device != nullptr && device->IsInsideFrame())
            device->EndFrame();
        PresentAfterDraw(mode);
    }

    void ClearImmediateRenderers() { GetRendererScene().ClearIntermediateRenderers(); }

    void SendFramePostPresent() { PlayerSendFramePostPresent(true); }

    void UpdateResolution()
    {
        if (ScreenManager* screenManager = GetScreenManagerPtr())
            screenManager->SetRequestedResolution();
    }

    void InputEndFrame() { GetInputManager().InputEndFrame(); }

    void GUIClearEvents() { GetGUIEventManager().ClearEvents(); }

    // Typing into a newly focused field must not move what the axes drive;
    // a field that kept its focus has had its reset already.
    void ResetInputAxis()
    {
        InputManager& input = GetInputManager();
        if (input.GetTextFieldInput() && !gTextFieldFocusAtPreUpdate)
            input.ResetInputAxes();
    }

    void ProfilerSynchronizeStats()
    {
        GfxDevice* device = GetGfxDevicePtr();
        if (device == nullptr || !profiler_is_enabled())
            return;
        device->EndFrameStats();
        device->SynchronizeStats();
    }

    void MemoryFrameMaintenance() { GetMemoryManager().FrameMaintenance(false); }

    void ProfilerEndFrame()
    {
        GfxDevice* device = DeviceIfPresentMode(kGfxDevicePresentAfterDraw);
        if (device == nullptr)
            return;
        profiler_record_global_stats();
        device->ResetFrameStats();
    }

    void InvokeOnBeforeRender() { Scripting::OzmarEngine::ApplicationProxy::InvokeOnBeforeRender(); }
}

void InitPlayerLoopCallbacks()
{
    REGISTER_PLAYERLOOP_CALL(Initialization, PlayerUpdateTime, PlayerUpdateTime);
    REGISTER_PLAYERLOOP_CALL(Initialization, AsyncUploadTimeSlicedUpdate, AsyncUploadManager::TimeSlicedUpdate);

    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PollPlayerConnection);
    gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateProfilerStartFrame] = &ProfilerStartFrame;
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, GpuTimestamp, GpuTimestamp);
    InstallExecuteMainThreadJobsSlot();
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, ProcessMouseInWindow, ProcessMouseInWindow);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, ClearLines, ClearLines);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PresentBeforeUpdate, PresentBeforeUpdate);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, ResetFrameStatsAfterPresent, ResetFrameStatsAfterPresent);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, UpdateTextureStreamingManager, TextureStreamingManager::Update);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, UpdatePreloading, UpdatePreloading);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, RendererNotifyInvisible, RendererNotifyInvisible);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PlayerCleanupCachedData, CleanupUnusedCachedData);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, UpdateInputManager, UpdateInputManager);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, ScriptRunDelayedStartupFrame, RunDelayedStartupFrame);

    REGISTER_PLAYERLOOP_CALL(FixedUpdate, ClearLines, ClearLines);
    REGISTER_PLAYERLOOP_CALL(FixedUpdate, ScriptRunBehaviourFixedUpdate, RunBehaviourFixedUpdate);
    REGISTER_PLAYERLOOP_CALL(FixedUpdate, ScriptRunDelayedFixedFrameRate, RunDelayedFixedFrameRate);

    REGISTER_PLAYERLOOP_CALL(PreUpdate, CheckTexFieldInput, CheckTextFieldInput);

    REGISTER_PLAYERLOOP_CALL(Update, ScriptRunBehaviourUpdate, RunBehaviourUpdate);
    REGISTER_PLAYERLOOP_CALL(Update, ScriptRunDelayedDynamicFrameRate, RunDelayedDynamicFrameRate);
    REGISTER_PLAYERLOOP_CALL(Update, ScriptRunDelayedTasks, RunDelayedTasks);

    REGISTER_PLAYERLOOP_CALL(PreLateUpdate, ScriptRunBehaviourLateUpdate, RunBehaviourLateUpdate);

    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PlayerSendFrameStarted, PlayerSendFrameStarted);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ScriptRunDelayedDynamicFrameRate, RunDelayedDynamicFrameRate);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PlayerUpdateCanvases, PlayerUpdateCanvases);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateCustomRenderTextures, UpdateCustomRenderTextures);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateAllRenderers, UpdateAllRenderers);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PlayerEmitCanvasGeometry, PlayerEmitCanvasGeometry);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, FinishFrameRendering, FinishFrameRendering);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, BatchModeUpdate, BatchModeUpdate);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PlayerSendFrameComplete, SendFrameComplete);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PresentAfterDraw, PresentAfterDrawStep);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ClearImmediateRenderers, ClearImmediateRenderers);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, PlayerSendFramePostPresent, SendFramePostPresent);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateResolution, UpdateResolution);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, InputEndFrame, InputEndFrame);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, TriggerEndOfFrameCallbacks, EndOfFrameCallbacks::DequeAll);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, GUIClearEvents, GUIClearEvents);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ShaderHandleErrors, Shader::HandleShadersWithErrors);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ResetInputAxis, ResetInputAxis);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ProfilerSynchronizeStats, ProfilerSynchronizeStats);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, MemoryFrameMaintenance, MemoryFrameMaintenance);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ProfilerEndFrame, ProfilerEndFrame);

    REGISTER_PLAYERLOOP_EVENT(FrameEvents, OnBeforeRenderCallback, InvokeOnBeforeRender);
}

void PlayerSendFrameStarted()
{
    CallPlayerLoopEvent(gPlayerLoopCallbacks.FrameEventsXRBeginFrame);
    CallPlayerLoopEvent(gPlayerLoopCallbacks.FrameEventsNewInputBeforeRenderUpdate);
    CallPlayerLoopEvent(gPlayerLoopCallbacks.FrameEventsOnBeforeRenderCallback);
}

void PlayerSendFrameComplete(bool flag)
{
    const int64_t frameValue = 0;
    const profiling::ProfilerMarkerData metadata[1] = { { profiling::kProfilerMarkerDataTypeInt64, sizeof(frameValue), &frameValue } };
    profiler_emit(&gPlayerEndOfFrameMarker, profiling::kProfilerMarkerEventBegin, 1, metadata);
    GfxDevice* device = GetGfxDevicePtr();
    if (device != nullptr)
        device->BeginProfileEvent(gPlayerEndOfFrameMarker.GetName());

    RunDelayedCalls(DelayedCallManager::kEndOfFrame);
    if (flag)
        CallPlayerLoopEvent(gPlayerLoopCallbacks.FrameEventsXREndFrame);

    if (device != nullptr)
        device->EndProfileEvent();
    profiler_end(&gPlayerEndOfFrameMarker);
}

void PlayerSendFramePostPresent(bool flag)
{
    if (flag)
        CallPlayerLoopEvent(gPlayerLoopCallbacks.FrameEventsXRPostPresent, true);
}

void PlayerCleanupCachedData()
{
    PROFILER_AUTO(gPlayerCleanupCachedDataMarker);
    RenderBufferManager::GarbageCollect(kCachedDataCollections);
    CallPlayerLoopEvent(gPlayerLoopCallbacks.CleanUpTextRenderingGarbageCollect);
}

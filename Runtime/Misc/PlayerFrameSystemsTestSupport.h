#pragma once
// Test support only: whole frames of the real player loop with the player's
// frame systems installed on an otherwise empty slot table, a time manager
// on a hand-moved clock with a fixed step of a quarter second, a delayed-call
// manager, a render manager that records what it is asked, and a log of the
// samples of chosen markers in the order they open and close.

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerFrameSystems.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <memory>
#include <string>
#include <vector>

namespace PlayerFrameTesting
{
    // Opened and closed samples ("+EarlyUpdate.UpdatePreloading",
    // "-EarlyUpdate.UpdatePreloading") and the tests' own notes, in order.
    inline std::vector<std::string> gEvents;

    inline void OnMarkerEvent(const profiling::Marker* marker, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void*)
    {
        if (eventType == profiling::kProfilerMarkerEventBegin || eventType == profiling::kProfilerMarkerEventEnd)
            gEvents.push_back((eventType == profiling::kProfilerMarkerEventBegin ? "+" : "-") + std::string(marker->GetName()));
    }

    // The events from the first of `first` on, up to the last of `last`.
    inline std::vector<std::string> EventsBetween(const std::string& first, const std::string& last)
    {
        std::vector<std::string> range;
        bool inside = false;
        size_t end = gEvents.size();
        while (end > 0 && gEvents[end - 1] != last)
            --end;
        for (size_t i = 0; i < end; ++i)
        {
            inside = inside || gEvents[i] == first;
            if (inside)
                range.push_back(gEvents[i]);
        }
        return range;
    }

    // What the cameras and the renderer update were asked, one word each.
    struct RecordingRenderManager : RenderManager
    {
        void RenderOffscreenCameras() override { calls += "offscreen;"; }
        void RenderCameras(int displayIndex) override { calls += "cameras " + std::to_string(displayIndex) + ";"; }
        void UpdateAllRenderers() override { calls += "renderers;"; }
        void BatchModeUpdate() override { calls += "batch;"; }
        std::string calls;
    };

    struct PlayerFrameFixture : TestFixtureBase, TimeManagerTesting::TimeManagerFixture
    {
        PlayerFrameFixture()
            : savedCallbacks(gPlayerLoopCallbacks)
            , savedWorldPlaying(IsWorldPlaying())
            , savedBatchmode(IsBatchmode())
            , savedFirstFrame(IsFirstFrame())
            , savedFrameToPresent(HasFrameToPresent())
            , savedTimeManager(GetManagerPtrFromContext(ManagerContext::kTimeManager))
            , savedDelayedCalls(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))
            , profiler(profiling::GetProfilerManagerPtr())
        {
            gPlayerLoopCallbacks = PlayerLoopCallbacks();
            InitPlayerLoopCallbacks();
            SetManagerPtrInContext(ManagerContext::kTimeManager, timeManager);
            timeManager->SetMaximumDeltaTime(10.0f);
            timeManager->SetFixedDeltaTime(0.25f);
            RunFirstTwoUpdates();
            delayedCalls = NewTestObject<DelayedCallManager>(false);
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayedCalls);
            PlayerLoopCleanup();
            SetIsWorldPlaying(true);
            SetIsBatchmode(false);
            SetIsFirstFrame(true);
            SetHasFrameToPresent(false);
            SetRenderManager(&renderManager);
            gEvents.clear();
        }

        ~PlayerFrameFixture()
        {
            StopListening();
            SetRenderManager(nullptr);
            PlayerLoopCleanup();
            UNREGISTER_GLOBAL_CALLBACK(playerQuit, ResetDefaultPlayerLoop);
            ReleasePreloadManager();
            DestroySingleObject(delayedCalls);
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, savedDelayedCalls);
            SetManagerPtrInContext(ManagerContext::kTimeManager, savedTimeManager);
            gPlayerLoopCallbacks = savedCallbacks;
            SetIsWorldPlaying(savedWorldPlaying);
            SetIsBatchmode(savedBatchmode);
            SetIsFirstFrame(savedFirstFrame);
            SetHasFrameToPresent(savedFrameToPresent);
            std::vector<std::string>().swap(gEvents);
        }

        // One frame, a little more than a fixed step after the last one.
        void Frame()
        {
            TimeManagerTesting::FakeClock::now += 0.3;
            PlayerLoop();
        }

        // Samples of the marker are logged from now on. False when no marker
        // of the name exists: dynamic samplers exist after their first frame.
        bool Listen(const char* name)
        {
            profiling::Marker* marker = profiler != nullptr ? profiler->GetMarker(core::string(name)) : nullptr;
            if (marker == nullptr)
                return false;
            records.emplace_back(new profiling::MarkerCallbackRecord(&OnMarkerEvent, nullptr));
            profiler->RegisterMarkerCallback(records.back().get(), marker);
            listened.push_back(marker);
            return true;
        }

        bool ListenAll(std::initializer_list<const char*> names)
        {
            bool all = true;
            for (const char* name : names)
            {
                const bool found = Listen(name);
                CHECK(found);
                all = all && found;
            }
            return all;
        }

        void StopListening()
        {
            for (size_t i = 0; i < records.size(); ++i)
                profiler->UnregisterMarkerCallback(records[i].get(), listened[i]);
            records.clear();
            listened.clear();
        }

        PlayerLoopCallbacks savedCallbacks;
        bool savedWorldPlaying;
        bool savedBatchmode;
        bool savedFirstFrame;
        bool savedFrameToPresent;
        Object* savedTimeManager;
        Object* savedDelayedCalls;
        profiling::ProfilerManager* profiler;
        DelayedCallManager* delayedCalls = nullptr;
        RecordingRenderManager renderManager;
        std::vector<std::unique_ptr<profiling::MarkerCallbackRecord> > records;
        std::vector<profiling::Marker*> listened;
    };
}

// The render manager's camera list and its display pass: depth order, the
// cameras each display draws, and list changes asked for while cameras render.
#include "Runtime/Camera/RenderManager.h"

#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
    // A manager of the test's own holds the cameras the test enables; the
    // device records the profile events, a marker listener the samples. The
    // display table is the one start-up fills: the primary display only.
    struct RenderManagerFixture
    {
        RenderManagerFixture()
            : device(kGfxRendererOpenGLCore)
            , profiler(profiling::GetProfilerManagerPtr())
            , record(&OnCameraRender, this)
            , marker(profiler != nullptr ? profiler->GetMarker(core::string("Camera.Render")) : nullptr)
        {
            OzmarDisplayManager_Initialize();
            SetRenderManager(&manager);
            if (marker != nullptr)
                profiler->RegisterMarkerCallback(&record, marker);
        }

        ~RenderManagerFixture()
        {
            if (marker != nullptr)
                profiler->UnregisterMarkerCallback(&record, marker);
            for (GameObject* gameObject : made)
                DestroyObjectHighLevel(gameObject);
            SetRenderManager(nullptr);
        }

        static void OnCameraRender(const profiling::Marker*, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void* userData)
        {
            RenderManagerFixture& self = *static_cast<RenderManagerFixture*>(userData);
            if (eventType == profiling::kProfilerMarkerEventBegin)
            {
                self.samples += "+";
                if (self.duringSample)
                    self.duringSample();
            }
            else if (eventType == profiling::kProfilerMarkerEventEnd)
            {
                self.samples += "-";
            }
        }

        Camera* MakeCamera(const char* name, float depth, int targetDisplay = 0)
        {
            GameObject* gameObject = CreateGameObject(core::string(name), "Transform", "Camera", nullptr);
            made.push_back(gameObject);
            Camera* camera = gameObject->QueryComponent<Camera>();
            camera->SetTargetDisplay(targetDisplay);
            camera->SetDepth(depth);
            return camera;
        }

        std::vector<int> Listed() const
        {
            return std::vector<int>(manager.GetOnscreenCameras().begin(), manager.GetOnscreenCameras().end());
        }

        RecordingGfxDevice device;
        RenderManager manager;
        profiling::ProfilerManager* profiler;
        profiling::MarkerCallbackRecord record;
        profiling::Marker* marker;
        std::vector<GameObject*> made;
        std::string samples;
        std::function<void()> duringSample;
    };
}

UNIT_TEST_SUITE(RenderManager)
{
    TEST_FIXTURE(RenderManagerFixture, AddCamera_ListsEnabledCamerasInDepthOrder_EqualDepthsBehind_AndDisablingRemoves)
    {
        Camera* back = MakeCamera("back", 2.0f);
        Camera* front = MakeCamera("front", -1.0f);
        Camera* middle = MakeCamera("middle", 0.0f);
        Camera* tie = MakeCamera("tie", 0.0f);
        CHECK(std::vector<int>({ front->GetInstanceID(), middle->GetInstanceID(), tie->GetInstanceID(), back->GetInstanceID() }) == Listed());

        // A new depth moves a listed camera; a disabled one leaves, and
        // enabling it again puts it behind the cameras of its depth.
        back->SetDepth(-2.0f);
        middle->SetEnabled(false);
        CHECK(std::vector<int>({ back->GetInstanceID(), front->GetInstanceID(), tie->GetInstanceID() }) == Listed());
        middle->SetEnabled(true);
        CHECK(std::vector<int>({ back->GetInstanceID(), front->GetInstanceID(), tie->GetInstanceID(), middle->GetInstanceID() }) == Listed());
    }

    TEST_FIXTURE(RenderManagerFixture, RenderCameras_SamplesEachCameraOfTheDisplayOnce_WithItsDeviceProfileEvent)
    {
        CHECK(marker != nullptr);
        MakeCamera("first", 0.0f);
        MakeCamera("second", 1.0f);
        MakeCamera("elsewhere", 0.5f, 1);
        device.ClearCalls();
        manager.RenderCameras(0);
        CHECK_EQUAL("+-+-", samples);
        CHECK_EQUAL("begin event Camera.Render\nend event\nbegin event Camera.Render\nend event\n", device.GetCalls());

        // Display 1 has one camera but is not active.
        samples.clear();
        manager.RenderCameras(1);
        CHECK_EQUAL("", samples);
        CHECK(!manager.IsInsideRendering());
    }

    TEST_FIXTURE(RenderManagerFixture, ChangesDuringThePass_WaitForItsEnd_AndADestroyedCameraIsSkipped)
    {
        Camera* first = MakeCamera("first", 0.0f);
        Camera* second = MakeCamera("second", 1.0f);
        Camera* third = MakeCamera("third", 2.0f);
        Camera* added = nullptr;
        const std::vector<int> before = Listed();
        std::vector<int> seenDuring;
        duringSample = [&]() {
            if (added != nullptr)
                return;
            // While the first renders: the third moves to the front, the
            // second is destroyed and a new camera is enabled.
            third->SetDepth(-1.0f);
            DestroyObjectHighLevel(&second->GetGameObject());
            made.erase(made.begin() + 1);
            added = MakeCamera("added", 0.5f);
            seenDuring = Listed();
        };
        manager.RenderCameras(0);
        CHECK(before == seenDuring);
        // The first and the third rendered; the destroyed one was skipped
        // and has left the list, the added one waits for the next pass.
        CHECK_EQUAL("+-+-", samples);
        if (added != nullptr)
            CHECK(std::vector<int>({ third->GetInstanceID(), first->GetInstanceID(), added->GetInstanceID() }) == Listed());
    }
}

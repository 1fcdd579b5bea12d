// A script component's hooks into rendering, the GUI and audio on the real
// runtime: the camera's image filter record, the filter and render-object
// calls, the GUI calls through the GUI module, and the audio filter's life
// through the audio module (recording modules, installed by the tests).
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/ScriptHooksTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using ScriptHooksTesting::ScriptHooksFixture;

namespace
{
    struct HooksFixture : ScriptHooksFixture
    {
        Camera* AddCamera()
        {
            Camera* camera = static_cast<Camera*>(BaseObjectInternal::NewObject<Camera>(kMemBaseObject, kObjectCreationDefault));
            Object::AllocateAndAssignInstanceID(camera);
            GameObject::AddComponentInternal(*gameObject, *camera);
            camera->AwakeFromLoad(kDidLoadFromDisk);
            return camera;
        }
    };

    // Filters are counted handles; every call is noted.
    struct RecordingAudio : IAudio
    {
        AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) override
        {
            calls.push_back("create");
            return reinterpret_cast<AudioCustomFilter*>(uintptr_t(++filters));
        }
        AudioDSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override { return reinterpret_cast<AudioDSP*>(filter); }
        AudioDSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override { return reinterpret_cast<AudioDSP*>(filter); }
        void SetBypassOnDSP(AudioDSP*, bool bypass) override { calls.push_back(bypass ? "bypass" : "play"); }
        void DeleteAudioCustomFilter(AudioCustomFilter*) override { calls.push_back("delete"); }

        std::string Take()
        {
            std::string text;
            for (const std::string& call : calls)
                text += (text.empty() ? "" : " ") + call;
            calls.clear();
            return text;
        }

        std::vector<std::string> calls;
        uintptr_t filters = 0;
    };

    struct RecordingGUI : IIMGUI
    {
        bool MonoBehaviourDoGUI(int display, ObjectGUIState& state, int layout, int skinMode, ScriptingMethodPtr method, PPtr<MonoBehaviour>) override
        {
            lastState = &state;
            calls.push_back("gui " + std::to_string(display) + " " + std::to_string(layout) + " " + std::to_string(skinMode) + " " +
                std::to_string(state.keyboardControlID) + " " + std::to_string(state.hotControlID) + (method != nullptr ? " OnGUI" : ""));
            return true;
        }
        void AddGUIScript(ListNode<Behaviour>& node) override { calls.push_back(node.GetData() != nullptr ? "add" : "add null"); }
        int QueryGUIDisplayTarget(ScriptingClassPtr) override { return 6; }

        std::vector<std::string> calls;
        ObjectGUIState* lastState = nullptr;
    };

    template<typename Interface>
    struct ScopedModule
    {
        ScopedModule(Interface* (*get)(), void (*set)(Interface*), Interface* module) : previous(get()), setter(set)
        {
            setter(module);
        }
        ~ScopedModule() { setter(previous); }
        Interface* previous;
        void (*setter)(Interface*);
    };
}

INTEGRATION_TEST_SUITE(MonoBehaviourHooks)
{
    TEST_FIXTURE(HooksFixture, OnRenderImage_ItsAttributesChooseThePointAndFlags_OpaqueWinsOverAfterScale)
    {
        CHECK(classes.loaded && image != nullptr);
        struct Case
        {
            const char* script;
            ImageFilterPoint point;
            bool transformsToLDR;
            bool usesCommandBuffer;
        };
        const Case cases[] = {
            { "RenderHooks", kImageFilterPointOpaque, true, false },
            { "AfterScaleImageEffect", kImageFilterPointAfterScale, false, true },
            { "PlainImageEffect", kImageFilterPointDefault, false, false },
        };
        Camera* camera = AddCamera();
        for (const Case& testCase : cases)
        {
            MonoBehaviour* behaviour = Load(testCase.script);
            CHECK_EQUAL(1u, camera->GetImageFilters().size());
            if (camera->GetImageFilters().size() != 1)
                continue;
            const ImageFilter& filter = camera->GetImageFilters()[0];
            CHECK(filter.component == behaviour);
            CHECK(filter.function == &MonoBehaviour::RenderImageFilter);
            CHECK_EQUAL(int(testCase.point), int(filter.point));
            CHECK_EQUAL(testCase.transformsToLDR, filter.transformsToLDR);
            CHECK_EQUAL(testCase.usesCommandBuffer, filter.usesCommandBuffer);
            behaviour->SetEnabled(false);
            CHECK(camera->GetImageFilters().empty());
        }
        Take();
    }

    TEST_FIXTURE(HooksFixture, OnRenderImage_WithoutACameraOnTheGameObject_RegistersNoFilter)
    {
        CHECK(classes.loaded);
        Load("RenderHooks");
        Camera* camera = AddCamera();
        CHECK(camera->GetImageFilters().empty());
    }

    TEST_FIXTURE(HooksFixture, FilterAndRenderObjectCalls_RunTheStartStepFirst_ThenTheScriptsMethod)
    {
        CHECK(classes.loaded);
        Camera* camera = AddCamera();
        MonoBehaviour* behaviour = Load("RenderHooks");
        CHECK_EQUAL(1u, camera->GetImageFilters().size());
        if (camera->GetImageFilters().empty())
            return;
        const ImageFilter filter = camera->GetImageFilters()[0];
        filter.function(filter.component, nullptr, nullptr);
        CHECK_EQUAL("Start OnRenderImage", Take());
        behaviour->InvokeOnRenderObject();
        CHECK_EQUAL("OnRenderObject", Take());
    }

    TEST_FIXTURE(HooksFixture, FilterCall_RunsTheScriptInsideASampleOfAMarkerNamedAfterItsClass)
    {
        CHECK(classes.loaded);
        Camera* camera = AddCamera();
        Load("PlainImageEffect");
        CHECK_EQUAL(1u, camera->GetImageFilters().size());
        if (camera->GetImageFilters().empty() || profiler == nullptr)
            return;
        const ImageFilter filter = camera->GetImageFilters()[0];
        // The first call makes the marker.
        filter.function(filter.component, nullptr, nullptr);
        CHECK_EQUAL("OnRenderImage", Take());
        profiling::Marker* marker = profiler->GetMarker(core::string("PlainImageEffect"));
        CHECK(marker != nullptr);
        if (marker == nullptr)
            return;

        // Each begin and end with what the script had noted by then.
        struct Seen
        {
            HooksFixture* fixture;
            std::vector<std::string> events;
        } seen = { this, {} };
        auto note = [](const profiling::Marker* sampled, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void* userData) {
            Seen& into = *static_cast<Seen*>(userData);
            if (eventType == profiling::kProfilerMarkerEventBegin || eventType == profiling::kProfilerMarkerEventEnd)
                into.events.push_back((eventType == profiling::kProfilerMarkerEventBegin ? "+" : "-") + std::string(sampled->GetName()) + " after '" +
                    into.fixture->Take() + "'");
        };
        profiling::MarkerCallbackRecord record(note, &seen);
        profiler->RegisterMarkerCallback(&record, marker);
        filter.function(filter.component, nullptr, nullptr);
        profiler->UnregisterMarkerCallback(&record, marker);
        const std::vector<std::string> expected = { "+PlainImageEffect after ''", "-PlainImageEffect after 'OnRenderImage'" };
        CHECK_EQUAL(expected.size(), seen.events.size());
        for (size_t i = 0; i < expected.size() && i < seen.events.size(); ++i)
            CHECK_EQUAL(expected[i], seen.events[i]);
    }

    TEST_FIXTURE(HooksFixture, OnGUI_JoinsTheGUIModulesList_AndRunsThroughItWithAFreshGUIState)
    {
        CHECK(classes.loaded);
        RecordingGUI gui;
        ScopedModule<IIMGUI> installed(&GetIIMGUI, &SetIIMGUI, &gui);
        MonoBehaviour* behaviour = Load("GUIHook");
        CHECK_EQUAL(6, behaviour->GetGUITargetDisplays());
        CHECK(behaviour->DoGUI(MonoBehaviour::kGameLayout, 1, 2));
        CHECK(behaviour->DoGUI(MonoBehaviour::kGameLayout, 1, 2));
        const std::vector<std::string> expected = { "add", "gui 2 0 1 -1 -1 OnGUI", "gui 2 0 1 -1 -1 OnGUI" };
        CHECK(gui.calls == expected);
        CHECK(gui.lastState == &behaviour->GetObjectGUIState());

        MonoBehaviour* withoutGUI = Load("PlainImageEffect");
        CHECK(!withoutGUI->DoGUI(MonoBehaviour::kGameLayout, 1, 2));
        CHECK_EQUAL(3u, gui.calls.size());
    }

    TEST_FIXTURE(HooksFixture, OnAudioFilterRead_OnAnInactiveGameObject_CreatesNoFilterUntilItJoinsTheManagersOnAnActiveOne)
    {
        CHECK(classes.loaded);
        RecordingAudio audio;
        ScopedModule<IAudio> installed(&GetIAudio, &SetIAudio, &audio);
        gameObject->Deactivate(kDeactivateNormal);
        MonoBehaviour* behaviour = Load("AudioHook");
        CHECK(behaviour->GetOrCreateDSP() == nullptr);
        CHECK(behaviour->GetDSP() == nullptr);
        CHECK_EQUAL("", audio.Take());

        gameObject->Activate();
        CHECK_EQUAL("create play", audio.Take());
        CHECK(behaviour->GetDSP() != nullptr);
        gameObject->Deactivate(kDeactivateNormal);
        CHECK_EQUAL("bypass", audio.Take());
        gameObject->Activate();
        CHECK_EQUAL("play", audio.Take());
        DestroyObjectHighLevel(behaviour);
        CHECK_EQUAL("bypass delete", audio.Take());
    }
}

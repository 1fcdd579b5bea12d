// The passes of CleanupAllObjects and the steps of CleanupEngine, each run
// in a process of its own: they delete every object of the process. Watched
// objects report their deletion with the pass it happened in; the
// text-rendering flush and the callback arrays mark where one pass ends and
// the next begins. The graphics steps are read from the recording device,
// which the markers write into too. CleanupEngine ends by stopping the job
// threads, which a forked child does not have: it runs in this test
// executable started again, which then ends.

#include "Runtime/Misc/EngineCleanup.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/Cursors.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    // Main thread of the child only.
    const char* gPass = "root passes";
    int gMadeInstanceID = 0;

    void ReportDeletion(void* userData, void*, int eventCode)
    {
        if (eventCode == kWillDestroyEvent)
            ReportLine("deleted %s in the %s", static_cast<const char*>(userData), gPass);
    }

    void Watch(Object& object, const char* name)
    {
        object.AddEvent(&ReportDeletion, const_cast<char*>(name));
    }

    // A destruction callback that creates an object while creation is locked.
    void CreateWhileLocked(void*, void*, int eventCode)
    {
        if (eventCode != kWillDestroyEvent)
            return;
        GameObject* made = CreateObjectFromCode<GameObject>();
        gMadeInstanceID = made->GetInstanceID();
        Watch(*made, "the object made meanwhile");
    }

    struct PassMarkingTextRendering : TextRendering::ITextRendering
    {
        void TMGenFlush() override { gPass = "non-manager pass"; }
    };

    void MarkLaterPasses()
    {
        gPass = "later passes";
    }

    void ReportAfter()
    {
        ReportLine("made object alive afterwards: %s", Object::LookUpInstanceID(gMadeInstanceID) != nullptr ? "yes" : "no");
    }

    GameObject& MakeWithTransform(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(core::string(name), "Transform", nullptr);
        if (parent != nullptr)
            gameObject->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>());
        Watch(*gameObject, name);
        return *gameObject;
    }

    void CleanUpAWorld(void*)
    {
        static PassMarkingTextRendering textRendering;
        TextRendering::SetITextRendering(&textRendering);
        GlobalCallbacks::Get().shutdownBeforeCleanupTemporaryObjects.Register(&MarkLaterPasses);
        GlobalCallbacks::Get().shutdownAfterCleanupAllObjects.Register(&ReportAfter);

        GameObject& root = MakeWithTransform("Root");
        MakeWithTransform("Root's child", &root);
        GameObject& persistentParent = MakeWithTransform("Persistent parent");
        persistentParent.SetIsPersistent(true);
        persistentParent.QueryComponent<Transform>()->SetIsPersistent(true);
        MakeWithTransform("Child of a persistent parent", &persistentParent);
        GameObject& editorOnly = MakeWithTransform("Editor-only root");
        editorOnly.SetHideFlagsObjectOnly(Object::kEditorOnlyHideFlag);
        Watch(*CreateObjectFromCode<GameObject>(), "Game object without transform");

        EmptyObject* creator = CreateObjectFromCode<EmptyObject>();
        creator->AddEvent(&CreateWhileLocked, nullptr);

        BuildSettings* buildSettings = CreateObjectFromCode<BuildSettings>();
        SetManagerPtrInContext(ManagerContext::kBuildSettings, buildSettings);
        Watch(*buildSettings, "BuildSettings");
        PlayerSettings* playerSettings = CreateObjectFromCode<PlayerSettings>();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, playerSettings);
        Watch(*playerSettings, "PlayerSettings");
        if (Object* tagManager = GetManagerPtrFromContext(ManagerContext::kTagManager))
            Watch(*tagManager, "TagManager");

        CleanupAllObjects();
        ReportLine("objects left: %u", unsigned(Object::GetRegisteredObjectCount()));
        ReportLine("player settings slot empty: %s", GetManagerPtrFromContext(ManagerContext::kPlayerSettings) == nullptr ? "yes" : "no");
    }

    // The device the graphics steps are read from; the markers write into it.
    RecordingGfxDevice* gCleanupDevice = nullptr;

    void Mark(const char* text)
    {
        if (gCleanupDevice != nullptr)
            gCleanupDevice->Record(text);
    }

    struct MarkingTextRendering : TextRendering::ITextRendering
    {
        void TMGenFlush() override { Mark("non-manager pass"); }
    };

    struct MarkingRenderManager : RenderManager
    {
        void UpdateAllRenderers() override { Mark("update all renderers"); }
    };

    void MarkBeforeAllObjects()
    {
        Mark("before all objects");
    }

    void MarkBeforeTemporaryObjects()
    {
        Mark("before temporary objects");
    }

    // A last callback that still takes a buffer: the pool's own clean-up gives it back.
    void TakeABufferAfterTheObjects()
    {
        Mark("after all objects");
        RenderBufferManager::GetTempBuffer(32, 32, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
    }

    // Set for the test executable started again for CleanupEngine.
    const char kCleanupEngineCase[] = "OZMAR_TEST_CLEANUP_ENGINE";
    const char kFindingPrefix[] = "cleanup| ";

    // Each line of the text with the prefix, apart from the lines of the
    // test executable around it.
    void Finding(const std::string& text)
    {
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            printf("\n%s%s", kFindingPrefix, text.substr(start, end - start).c_str());
        printf("\n%s%s\n", kFindingPrefix, text.substr(start).c_str());
        fflush(stdout);
    }

    std::string Findings(const std::string& output)
    {
        std::string findings;
        size_t start = 0;
        for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const std::string line = output.substr(start, end - start);
            if (line.compare(0, strlen(kFindingPrefix), kFindingPrefix) == 0)
                findings += line.substr(strlen(kFindingPrefix)) + "\n";
        }
        return findings;
    }

    void CleanUpTheEngine()
    {
        // The graphics stage with the null device, then the recording device in its place.
        g_ForcedGfxRenderer = kGfxRendererNull;
        Finding(std::string("graphics stage ") + (InitializeEngineGraphics(true) ? "1" : "0"));
        gCleanupDevice = new RecordingGfxDevice(kGfxRendererOpenGLCore);
        static MarkingTextRendering textRendering;
        TextRendering::SetITextRendering(&textRendering);
        GlobalCallbacks::Get().shutdownBeforeCleanupAllObjects.Register(&MarkBeforeAllObjects);
        GlobalCallbacks::Get().shutdownBeforeCleanupTemporaryObjects.Register(&MarkBeforeTemporaryObjects);
        GlobalCallbacks::Get().shutdownAfterCleanupAllObjects.Register(&TakeABufferAfterTheObjects);

        RenderBufferManager::InitRenderBufferManager();
        RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        Cursors::GetSoftwareCursor();
        InitScreenManager();
        char line[160];
        snprintf(line, sizeof(line), "before: pool %d cursors %d screen %d", RenderBufferManager::IsInitialized() ? 1 : 0,
            Cursors::HasCursorManager() ? 1 : 0, GetScreenManagerPtr() != nullptr ? 1 : 0);
        Finding(line);
        gCleanupDevice->ClearCalls();

        CleanupEngine();
        Finding(gCleanupDevice->GetCalls());
        snprintf(line, sizeof(line), "after: pool %d cursors %d screen %d device %d stage %d live surfaces %d",
            RenderBufferManager::IsInitialized() ? 1 : 0, Cursors::HasCursorManager() ? 1 : 0,
            GetScreenManagerPtr() != nullptr ? 1 : 0, IsGfxDevice() ? 1 : 0, IsEngineGraphicsInitialized() ? 1 : 0,
            gCleanupDevice->GetLiveSurfaceCount());
        Finding(line);
    }

    void MarkCleanupAfterLoad()
    {
        Mark("cleanupAfterLoad");
    }

    // The user data is the text marked.
    CallObjectState MarkDelayedCall(Object*, void* userData)
    {
        Mark(static_cast<const char*>(userData));
        return kCallObjectStateFinished;
    }

    std::vector<std::string> Lines(const std::string& output)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end = output.find('\n'); end != std::string::npos; start = end + 1, end = output.find('\n', start))
            lines.push_back(output.substr(start, end - start));
        return lines;
    }

    size_t LineIndex(const std::vector<std::string>& lines, const std::string& line)
    {
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i] == line)
                return i;
        }
        return lines.size();
    }
}

UNIT_TEST_SUITE(EngineCleanup)
{
    TEST(CleanupEngine_FinishesRenderingFirst_ThenTheObjectsAndTheirBuffers_ThenThePoolTheCursorsAndTheDevice)
    {
        if (getenv(kCleanupEngineCase) != nullptr)
        {
            CleanUpTheEngine();
            _exit(0);
        }
        const ChildProcessResult result = RunExecutable(GetExecutableFolder() + "/NativeTests",
            { "-runNativeTests", "-nativeTestsCategory", "unit", "-nativeTestsSourcePrefix", "./Runtime/Misc/EngineCleanupTests.cpp" },
            { { kCleanupEngineCase, "1" } });
        CHECK_EQUAL("graphics stage 1\n"
                    "before: pool 1 cursors 1 screen 1\n"
                    "finish rendering\n"
                    "before all objects\n"
                    "non-manager pass\n"
                    "destroy color surface 64 x 64\n"
                    "before temporary objects\n"
                    "after all objects\n"
                    "color surface 32 x 32 samples 1 dim 2 format 8 flags 0x0\n"
                    "destroy color surface 32 x 32\n"
                    "\n"
                    "after: pool 0 cursors 0 screen 0 device 0 stage 0 live surfaces 0\n",
            Findings(result.output));
        CHECK(result.exited && result.exitCode == 0);
    }

    TEST(CleanupAllObjects_DeletesEachObjectInItsPass_ThePlayerSettingsLast)
    {
        const ChildProcessResult result = RunInChildProcess(&CleanUpAWorld, nullptr);
        CHECK_EQUAL("exited 0", std::string("exited ") + (result.exited ? std::to_string(result.exitCode) : "no") + (result.exited && result.exitCode == 0 ? "" : " in:\n" + result.output));
        const std::vector<std::string> lines = Lines(result.output);
        const char* const expected[] = {
            "deleted Root in the root passes",
            "deleted Root's child in the root passes",
            "deleted Game object without transform in the root passes",
            // The first root pass leaves it; the second does not ask.
            "deleted Editor-only root in the root passes",
            "deleted Child of a persistent parent in the non-manager pass",
            "deleted Persistent parent in the non-manager pass",
            "deleted the object made meanwhile in the later passes",
            "deleted BuildSettings in the later passes",
            "deleted TagManager in the later passes",
            "deleted PlayerSettings in the later passes",
            "made object alive afterwards: no",
            "objects left: 0",
            "player settings slot empty: yes",
        };
        for (const char* line : expected)
            CHECK_EQUAL(std::string(line), LineIndex(lines, line) < lines.size() ? std::string(line) : "missing in:\n" + result.output);
        // Every other manager is gone before the player settings.
        const size_t playerSettings = LineIndex(lines, "deleted PlayerSettings in the later passes");
        CHECK(LineIndex(lines, "deleted BuildSettings in the later passes") < playerSettings);
        CHECK(LineIndex(lines, "deleted TagManager in the later passes") < playerSettings);
    }

    TEST(CleanupAfterLoad_CollectsTheUnusedBuffers_ForgetsTheDeviceState_AndWhatWasLogged_UpdatesTheRenderers_RunsTheAfterLoadCalls)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        gCleanupDevice = &device;
        MarkingRenderManager renderManager;
        SetRenderManager(&renderManager);
        GlobalCallbacks::Get().cleanupAfterLoad.Register(&MarkCleanupAfterLoad);
        RenderBufferManager::InitRenderBufferManager();
        RenderTexture* const used = RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        RenderBufferManager::ReleaseTempBuffer(RenderBufferManager::GetTempBuffer(32, 32, kFormatR8G8B8A8_UNorm, kDepthFormatNone));
        Object* const previousDelayedCalls = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager);
        DelayedCallManager* const delayedCalls = CreateObjectFromCode<DelayedCallManager>();
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayedCalls);
        EmptyObject* const target = CreateObjectFromCode<EmptyObject>();
        delayedCalls->CallDelayed(&MarkDelayedCall, PPtr<Object>(target), -1.0f, const_cast<char*>("call after loading"), 0.0f, nullptr,
            DelayedCallManager::kAfterLoadingCompleted);
        delayedCalls->CallDelayed(&MarkDelayedCall, PPtr<Object>(target), -1.0f, const_cast<char*>("call of a frame"), 0.0f, nullptr,
            DelayedCallManager::kRunDynamicFrameRate);
        ClearRepeatingLogMessageState();
        int logged = 0;
        {
            ScopedLogEntryCapture console;
            LogRepeatingStringWithFlags(core::string("Said once a load"), kLog, 0);
            LogRepeatingStringWithFlags(core::string("Said once a load"), kLog, 0);
            device.ClearCalls();

            CleanupAfterLoad();
            LogRepeatingStringWithFlags(core::string("Said once a load"), kLog, 0);
            logged = console.Count("Said once a load");
        }
        ClearRepeatingLogMessageState();
        CHECK_EQUAL("cleanupAfterLoad\n"
                    "destroy color surface 32 x 32\n"
                    "invalidate state\n"
                    "update all renderers\n"
                    "call after loading\n",
            device.GetCalls());
        CHECK_EQUAL(1, RenderBufferManager::GetPooledCount());
        CHECK(used->IsCreated());
        // The load forgot what was said before it.
        CHECK_EQUAL(2, logged);
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, previousDelayedCalls);
        DestroySingleObject(delayedCalls);
        DestroySingleObject(target);

        GlobalCallbacks::Get().cleanupAfterLoad.Unregister(&MarkCleanupAfterLoad);
        RenderBufferManager::CleanupRenderBufferManager();
        SetRenderManager(nullptr);
        gCleanupDevice = nullptr;
    }

    TEST(CleanupEngineGraphics_WithoutTheGraphicsStage_ReturnsTrueAndTouchesNothing)
    {
        CHECK(!IsEngineGraphicsInitialized());
        const bool device = IsGfxDevice();
        CHECK(CleanupEngineGraphics());
        CHECK_EQUAL(device, IsGfxDevice());
        CHECK(!IsEngineGraphicsInitialized());
    }

    TEST(CollectSceneGameObjects_LeavesOutPersistentAndEditorOnlyGameObjects)
    {
        GameObject* plain = CreateObjectFromCode<GameObject>();
        GameObject* persistent = CreateObjectFromCode<GameObject>();
        persistent->SetIsPersistent(true);
        GameObject* editorOnly = CreateObjectFromCode<GameObject>();
        editorOnly->SetHideFlagsObjectOnly(Object::kEditorOnlyHideFlag);
        dynamic_array<int> collected(kMemTempAlloc);
        CollectSceneGameObjects(collected);
        const auto Has = [&collected](const Object* object) {
            for (int instanceID : collected)
            {
                if (instanceID == object->GetInstanceID())
                    return true;
            }
            return false;
        };
        CHECK(Has(plain));
        CHECK(!Has(persistent));
        CHECK(!Has(editorOnly));
        persistent->SetIsPersistent(false);
        DestroySingleObject(plain);
        DestroySingleObject(persistent);
        DestroySingleObject(editorOnly);
    }
}

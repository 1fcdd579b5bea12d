// The scene manager's script notices on the real runtime with the engine's
// assemblies, against the scene-event handlers of the C# fixture: a scene
// made active, loaded and unloaded, each with its scene handles, and a
// handler that throws.

#include "Generated/SceneManagerProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

namespace
{
    using namespace ScriptingManagerTesting;

    struct SceneScriptsFixture : public TestFixtureBase
    {
        SceneScriptsFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , scenes(GetSceneManager())
        {
            if (!loaded)
                return;
            FillCommonScriptingClasses(table);
            GetCoreScriptingClasses();
            image = LoadTestAssembly(SCENE_MANAGER_FIXTURE_ASSEMBLY);
            handlers = image != nullptr ? scripting_class_from_name(image, "SceneManagerFixture", "Handlers") : nullptr;
            Call("Install");
            Call("ThrowOnUnload", false);
            Take();
        }

        ~SceneScriptsFixture()
        {
            Call("ThrowOnUnload", false);
            for (int handle : made)
            {
                OzmarScene* scene = scenes.GetScene(handle);
                if (scene == nullptr)
                    continue;
                scenes.UnloadSceneInternal(*scene, kUnloadSceneOptionsNone);
                scenes.RemoveAndDeleteScene(*scene);
            }
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        OzmarScene* Make()
        {
            OzmarScene* scene = scenes.CreateScene();
            made.push_back(scene->GetHandle());
            return scene;
        }

        std::string Take() const { return TakeFixtureCalls(image); }

        void Call(const char* name)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 0) : nullptr;
            MonoObject* thrown = nullptr;
            if (method != nullptr)
                mono_runtime_invoke(method, nullptr, nullptr, &thrown);
            CHECK(method != nullptr && thrown == nullptr);
        }

        void Call(const char* name, bool argument)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 1) : nullptr;
            void* arguments[] = { &argument };
            MonoObject* thrown = nullptr;
            if (method != nullptr)
                mono_runtime_invoke(method, nullptr, arguments, &thrown);
            CHECK(method != nullptr && thrown == nullptr);
        }

        ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        RuntimeSceneManager& scenes;
        MonoImage* image = nullptr;
        ScriptingClassPtr handlers = nullptr;
        // Handles: an unloaded scene's record is gone.
        std::vector<int> made;
    };

    std::string Handle(const OzmarScene* scene)
    {
        return std::to_string(scene != nullptr ? scene->GetHandle() : 0);
    }

    // Scene loads through the real loading thread with the scripts listening.
    struct SceneLoadScriptsFixture : SceneScriptsFixture, SceneLoadTesting::SceneLoadFixture
    {
    };
}

UNIT_TEST_SUITE(SceneManagerProxy)
{
    TEST_FIXTURE(SceneScriptsFixture, ActiveChange_Load_AndUnload_ReachTheScripts_WithTheSceneHandles)
    {
        CHECK(loaded && handlers != nullptr);
        const OzmarScene* previous = scenes.GetActiveScene();
        OzmarScene* first = Make();
        OzmarScene* second = Make();
        CHECK_EQUAL("", Take());

        CHECK(scenes.SetActiveScene(second));
        CHECK_EQUAL("Active " + Handle(previous) + " " + Handle(second), Take());

        // Integrated with a scene already active: loaded, nothing else.
        scenes.BeginIntegrateMainThread(first);
        scenes.EndIntegrateMainThread(first, kSceneLoadAdditive);
        CHECK_EQUAL("Loaded " + Handle(first) + " 1", Take());

        // The active scene goes: the other becomes active before the unload is told.
        const std::string expected = "Active " + Handle(second) + " " + Handle(first) + " Unloaded " + Handle(second);
        CHECK(scenes.UnloadScene(*second, kUnloadSceneOptionsNone));
        CHECK_EQUAL(expected, Take());
    }

    TEST_FIXTURE(SceneScriptsFixture, NoSceneActiveBefore_ThePreviousSceneIsHandleZero)
    {
        CHECK(loaded && handlers != nullptr);
        OzmarScene* scene = Make();
        Take();
        Scripting::OzmarEngine::SceneManagement::SceneManagerProxy::Internal_ActiveSceneChanged(0, scene->GetHandle());
        CHECK_EQUAL("Active 0 " + Handle(scene), Take());
    }

    TEST_FIXTURE(SceneScriptsFixture, AHandlerThatThrows_IsLogged_AndTheUnloadCompletes)
    {
        CHECK(loaded && handlers != nullptr);
        OzmarScene* kept = Make();
        OzmarScene* unloaded = Make();
        const int unloadedHandle = unloaded->GetHandle();
        Take();
        Call("ThrowOnUnload", true);
        int logged = 0;
        {
            ScopedLogEntryCapture console;
            CHECK(scenes.UnloadScene(*unloaded, kUnloadSceneOptionsNone));
            logged = console.Count("thrown on unload");
        }
        CHECK_EQUAL(1, logged);
        CHECK_EQUAL("Unloaded " + std::to_string(unloadedHandle), Take());
        CHECK(scenes.GetScene(unloadedHandle) == nullptr);
        CHECK(scenes.GetScene(kept->GetHandle()) == kept);
    }

    TEST_FIXTURE(SceneLoadScriptsFixture, ASceneLoad_TellsTheScriptsWhenItIsIntegrated_WithItsLoadingMode)
    {
        CHECK(loaded && handlers != nullptr);
        const OzmarScene* previous = SceneScriptsFixture::scenes.GetActiveScene();
        LoadSceneOperation* op = Load(kSceneLoadAdditive, true);
        const std::string handle = Handle(&op->GetScene());
        StepUntilPerformed(*op);
        CHECK_EQUAL("", Take());
        {
            ScopedConsoleTextRecorder quiet;
            preload.WaitForAllAsyncOperationsToComplete();
        }
        CHECK(op->IsDone());
        op->Release();
        // The first scene integrated while none is active becomes the active one first.
        CHECK_EQUAL((previous == nullptr ? "Active 0 " + handle + " " : std::string()) + "Loaded " + handle + " 1", Take());
    }
}

// The Application proxies and the quit bindings on the real runtime with the
// engine's assemblies, against script handlers of the C# fixture; and the
// quit a script refuses, kept or forced.

#include "Generated/ApplicationProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "PlatformDependent/Linux/SignalHandler.h"
#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/ApplicationQuitBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerCleanup.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace
{
    using namespace ScriptingManagerTesting;
    namespace ApplicationProxy = Scripting::OzmarEngine::ApplicationProxy;

    // The engine's assemblies with the core table built, the fixture's
    // handlers installed, the quit bindings registered; player settings in
    // their slot so that a quit asks the scripts.
    struct ApplicationScriptsFixture : public TestFixtureBase
    {
        ApplicationScriptsFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , savedPlayerSettings(GetManagerPtrFromContext(ManagerContext::kPlayerSettings))
            , savedPause(GetPlayerPause())
        {
            if (!loaded)
                return;
            FillCommonScriptingClasses(table);
            GetCoreScriptingClasses();
            RegisterApplicationQuitBindings();
            image = LoadTestAssembly(APPLICATION_FIXTURE_ASSEMBLY);
            handlers = image != nullptr ? scripting_class_from_name(image, "ApplicationFixture", "Handlers") : nullptr;
            Call("Install");
            Call("Refuse", false);
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, NewTestObject<PlayerSettings>());
        }

        ~ApplicationScriptsFixture()
        {
            GetInputManager().CancelQuit();
            SetPlayerPauseDirect(savedPause);
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, savedPlayerSettings);
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        MonoObject* Call(const char* name)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 0) : nullptr;
            CHECK(method != nullptr);
            MonoObject* thrown = nullptr;
            MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &thrown) : nullptr;
            CHECK(thrown == nullptr);
            return result;
        }

        template<typename T>
        void Call(const char* name, T argument)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 1) : nullptr;
            CHECK(method != nullptr);
            void* arguments[] = { &argument };
            MonoObject* thrown = nullptr;
            if (method != nullptr)
                mono_runtime_invoke(method, nullptr, arguments, &thrown);
            CHECK(thrown == nullptr);
        }

        template<typename T>
        T Get(const char* name)
        {
            MonoObject* result = Call(name);
            return result != nullptr ? *static_cast<T*>(mono_object_unbox(result)) : T();
        }

        ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        Object* savedPlayerSettings;
        PlayerPause savedPause;
        MonoImage* image = nullptr;
        ScriptingClassPtr handlers = nullptr;
    };

    // Set for the test executable started again for the forced clean-up,
    // which tears the whole engine down and then ends that process.
    const char kForcedCleanupCase[] = "OZMAR_TEST_FORCED_PLAYER_CLEANUP";
    const char kForcedCleanupTest[] = "ApplicationProxy.PlayerCleanup_Forced_GoesAheadThoughTheScriptsRefuse";
    const char kForcedFindingPrefix[] = "forced| ";
    ApplicationScriptsFixture* gForcedCleanupFixture = nullptr;
    int gQuittingCountAtQuit = -1;

    // A playerQuit callback: the scripts still run then.
    void ReadQuittingCountAtQuit()
    {
        gQuittingCountAtQuit = gForcedCleanupFixture->Get<int>("QuittingCount");
    }

    // Fills a slot the player leaves empty, near the end of the frame.
    int gFrameEnds = 0;
    void CountFrameEnd()
    {
        ++gFrameEnds;
    }
}

UNIT_TEST_SUITE(ApplicationProxy)
{
    TEST_FIXTURE(ApplicationScriptsFixture, InvokeFocusChanged_ReachesTheScriptsFocusHandlers)
    {
        CHECK(loaded && handlers != nullptr);
        const int before = Get<int>("FocusCount");
        ApplicationProxy::InvokeFocusChanged(false);
        CHECK_EQUAL(before + 1, Get<int>("FocusCount"));
        CHECK(!Get<bool>("LastFocus"));
        ApplicationProxy::InvokeFocusChanged(true);
        CHECK(Get<bool>("LastFocus"));
    }

    TEST_FIXTURE(ApplicationScriptsFixture, WantsToQuit_IsTheHandlersAnswer_QuitRunsTheQuittingHandlers)
    {
        CHECK(loaded && handlers != nullptr);
        CHECK(ApplicationProxy::Internal_ApplicationWantsToQuit());
        Call("Refuse", true);
        CHECK(!ApplicationProxy::Internal_ApplicationWantsToQuit());
        const int before = Get<int>("QuittingCount");
        ApplicationProxy::Internal_ApplicationQuit();
        CHECK_EQUAL(before + 1, Get<int>("QuittingCount"));
    }

    TEST_FIXTURE(ApplicationScriptsFixture, QuitBindings_SetTheRequestWithTheExitCode_CancelClearsIt)
    {
        CHECK(loaded && handlers != nullptr);
        Call("QuitWith", 7);
        CHECK(GetInputManager().GetShouldQuit());
        CHECK(GetInputManager().GetQuitRequested());
        CHECK_EQUAL(7, GetInputManager().GetExitCode());
        Call("CancelQuit");
        CHECK(!GetInputManager().GetShouldQuit());
        CHECK(!GetInputManager().GetQuitRequested());
        CHECK_EQUAL(0, GetInputManager().GetExitCode());
        Call("Quit");
        CHECK(GetInputManager().GetShouldQuit());
        CHECK_EQUAL(0, GetInputManager().GetExitCode());
    }

    TEST_FIXTURE(ApplicationScriptsFixture, AQuitTheScriptsRefuse_KeepsThePlayerRunning_TheRequestCleared_ThePauseAsBefore_AndCanBeAskedAgain)
    {
        CHECK(loaded && handlers != nullptr);
        Call("Refuse", true);
        const int quitting = Get<int>("QuittingCount");
        SetPlayerPauseDirect(kPlayerPaused);
        Call("QuitWith", 3);
        CHECK(!PlayerCleanup(false));
        CHECK(!GetInputManager().GetShouldQuit());
        CHECK(!GetInputManager().GetQuitRequested());
        CHECK_EQUAL(0, GetInputManager().GetExitCode());
        CHECK_EQUAL(kPlayerPaused, GetPlayerPause());
        CHECK(!NotifyPlayerQuit(false));
        CHECK_EQUAL(quitting, Get<int>("QuittingCount"));
    }

    TEST_FIXTURE(ApplicationScriptsFixture, PlayerCleanup_Forced_GoesAheadThoughTheScriptsRefuse)
    {
        if (getenv(kForcedCleanupCase) != nullptr)
        {
            CHECK(loaded && handlers != nullptr);
            Call("Refuse", true);
            const int quitting = Get<int>("QuittingCount");
            gForcedCleanupFixture = this;
            GlobalCallbacks::Get().playerQuit.Register(&ReadQuittingCountAtQuit);
            Call("QuitWith", 4);
            const bool cleanedUp = PlayerCleanup(true);
            printf("\n%scleaned up %d, quitting handlers ran %d, request kept %d %d, exit code %d, objects left %u\n", kForcedFindingPrefix,
                cleanedUp ? 1 : 0, gQuittingCountAtQuit - quitting, GetInputManager().GetShouldQuit() ? 1 : 0,
                GetInputManager().GetQuitRequested() ? 1 : 0, GetInputManager().GetExitCode(), unsigned(Object::GetRegisteredObjectCount()));
            fflush(stdout);
            _exit(0);
        }
        ScopedTemporaryFolder home;
        const ChildProcessResult result = RunExecutable(GetExecutableFolder() + "/NativeTests", { "-runNativeTests", kForcedCleanupTest },
            { { kForcedCleanupCase, "1" }, { "HOME", home.Path() }, { "XDG_CONFIG_HOME", "" } });
        std::string findings;
        for (size_t start = 0, end; (end = result.output.find('\n', start)) != std::string::npos; start = end + 1)
        {
            if (result.output.compare(start, strlen(kForcedFindingPrefix), kForcedFindingPrefix) == 0)
                findings += result.output.substr(start + strlen(kForcedFindingPrefix), end - start - strlen(kForcedFindingPrefix)) + "\n";
        }
        // The quit ran on past the refusal: the quitting handlers, the
        // callbacks, every object deleted; nobody cleared the request.
        CHECK_EQUAL("cleaned up 1, quitting handlers ran 1, request kept 1 1, exit code 0, objects left 0\n",
            findings.empty() ? result.output : findings);
        CHECK(result.exited && result.exitCode == 0);
    }

    TEST_FIXTURE(ApplicationScriptsFixture, OnBeforeRenderThatThrows_IsLoggedOncePerFrame_AndTheFrameCompletes)
    {
        CHECK(loaded && handlers != nullptr);
        Call("ThrowBeforeRender");
        const int before = Get<int>("BeforeRenderCount");
        const PlayerLoopCallbacks saved = gPlayerLoopCallbacks;
        gPlayerLoopCallbacks = PlayerLoopCallbacks();
        InitPlayerLoopCallbacks();
        gPlayerLoopCallbacks.systems[kPlayerLoopPostLateUpdateExecuteGameCenterCallbacks] = &CountFrameEnd;
        gFrameEnds = 0;
        int logged = 0;
        {
            ScopedLogEntryCapture console;
            PlayerLoop();
            PlayerLoop();
            logged = console.Count("thrown before render");
        }
        Call("StopThrowingBeforeRender");
        PlayerLoopCleanup();
        UNREGISTER_GLOBAL_CALLBACK(playerQuit, ResetDefaultPlayerLoop);
        ReleasePreloadManager();
        gPlayerLoopCallbacks = saved;

        CHECK_EQUAL(2, logged);
        CHECK_EQUAL(before + 2, Get<int>("BeforeRenderCount"));
        CHECK_EQUAL(2, gFrameEnds);
    }

    TEST_FIXTURE(ApplicationScriptsFixture, Interrupt_TheScriptsRefuse_ThePlayerKeepsRunning_TheRequestCleared)
    {
        CHECK(loaded && handlers != nullptr);
        struct sigaction saved;
        memset(&saved, 0, sizeof(saved));
        sigaction(SIGINT, nullptr, &saved);
        CHECK(InstallInterruptSignalHandler());
        raise(SIGINT);
        sigaction(SIGINT, &saved, nullptr);
        CHECK(GetInputManager().GetShouldQuit());
        CHECK(GetInputManager().GetQuitRequested());

        Call("Refuse", true);
        CHECK(!PlayerCleanup(false));
        CHECK(!GetInputManager().GetShouldQuit());
        CHECK(!GetInputManager().GetQuitRequested());
        CHECK_EQUAL(0, GetInputManager().GetExitCode());
    }
}

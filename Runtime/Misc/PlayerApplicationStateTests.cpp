// Pause, focus and run in background as the input back-end and the main
// loop drive them, the states PlayerInitState announces, and the quit
// request a handler cancels. Everything runs against build and player
// settings of the test's own; pause and focus are put back afterwards.

#include "Runtime/Misc/PlayerApplicationState.h"

#include "Modules/VR/VRTestSupport.h"
#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IDirector.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/PlayerCleanup.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <functional>
#include <string>
#include <vector>

namespace ApplicationStateTestTypes
{
    // Records the pause, focus and quit messages its game object gets; may
    // cancel the quit the way a script handler calls Application.CancelQuit.
    class ApplicationMessageRecorder : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(ApplicationMessageRecorder, Ozmar::Component)
    public:
        ApplicationMessageRecorder(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        static std::vector<std::string>& Received()
        {
            static std::vector<std::string> received;
            return received;
        }
        static bool& CancelsQuit()
        {
            static bool cancels = false;
            return cancels;
        }

        static void OnPause(void*, int, MessageData& data) { Record("OnApplicationPause", data.GetData<bool>()); }
        static void OnFocus(void*, int, MessageData& data) { Record("OnApplicationFocus", data.GetData<bool>()); }
        static void OnQuit(void*, int, MessageData&)
        {
            Received().push_back("OnApplicationQuit");
            if (CancelsQuit())
                GetInputManager().CancelQuit();
        }
        static void Record(const char* name, bool value) { Received().push_back(std::string(name) + (value ? "(true)" : "(false)")); }

        static void InitializeClass()
        {
            MessageHandler& handler = MessageHandler::Get();
            handler.RegisterMessageCallback(TypeOf<ApplicationMessageRecorder>(), kPlayerPauseMessage, &OnPause, TypeOf<bool>());
            handler.RegisterMessageCallback(TypeOf<ApplicationMessageRecorder>(), kPlayerFocusMessage, &OnFocus, TypeOf<bool>());
            handler.RegisterMessageCallback(TypeOf<ApplicationMessageRecorder>(), kPlayerQuitMessage, &OnQuit, nullptr);
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(ApplicationStateTestTypes::ApplicationMessageRecorder, "ApplicationStateTestTypes",
    "ApplicationMessageRecorder", 990660, kTypeFlagNone, &ApplicationStateTestTypes::ApplicationMessageRecorder::InitializeClass, nullptr,
    nullptr)

namespace
{
    using namespace ApplicationStateTestTypes;

    void RegisterApplicationStateTestTypes()
    {
        RegisterOzmarClass<ApplicationMessageRecorder>("Core");
    }

    StaticClassRegistration gApplicationStateTestTypes(&RegisterApplicationStateTestTypes);

    void RecordPlayerPaused(bool paused)
    {
        ApplicationMessageRecorder::Received().push_back(paused ? "playerPaused(true)" : "playerPaused(false)");
    }

    // One active game object that records, build and player settings in
    // their slots, running and focused; all of it put back at the end.
    struct ApplicationStateFixture : public TestFixtureBase
    {
        ApplicationStateFixture()
            : savedBuildSettings(GetManagerPtrFromContext(ManagerContext::kBuildSettings))
            , savedPlayerSettings(GetManagerPtrFromContext(ManagerContext::kPlayerSettings))
            , savedPause(GetPlayerPause())
            , savedFocus(IsPlayerFocused())
        {
            SetManagerPtrInContext(ManagerContext::kBuildSettings, NewTestObject<BuildSettings>());
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, NewTestObject<PlayerSettings>());
            gameObject = NewTestObject<GameObject>(false);
            recorder = NewTestObject<ApplicationMessageRecorder>(false);
            gameObject->AddComponentInternal(recorder);
            gameObject->Activate();
            SetPlayerPauseDirect(kPlayerRunning);
            SetPlayerFocus(true, false);
            GlobalCallbacks::Get().playerPaused.Register(&RecordPlayerPaused);
            Clear();
        }

        ~ApplicationStateFixture()
        {
            GlobalCallbacks::Get().playerPaused.Unregister(&RecordPlayerPaused);
            SetPlayerFocus(savedFocus, false);
            SetPlayerPauseDirect(savedPause);
            GetInputManager().CancelQuit();
            ApplicationMessageRecorder::CancelsQuit() = false;
            DestroySingleObject(recorder);
            DestroySingleObject(gameObject);
            // The settings go with the fixture's objects; their slots get the earlier ones.
            SetManagerPtrInContext(ManagerContext::kBuildSettings, savedBuildSettings);
            SetManagerPtrInContext(ManagerContext::kPlayerSettings, savedPlayerSettings);
            std::vector<std::string>().swap(ApplicationMessageRecorder::Received());
        }

        static void Clear() { ApplicationMessageRecorder::Received().clear(); }
        static const std::vector<std::string>& Received() { return ApplicationMessageRecorder::Received(); }

        // The input back-end's handling of the window's focus events.
        static void FocusGained()
        {
            SetPlayerFocus(true, false);
            SetPlayerPause(kPlayerRunning, true);
        }
        static void FocusLost()
        {
            SetPlayerFocus(false, false);
            if (!GetPlayerShouldRunInBackground())
                SetPlayerPause(kPlayerPausing, true);
        }

        Object* savedBuildSettings;
        Object* savedPlayerSettings;
        PlayerPause savedPause;
        bool savedFocus;
        GameObject* gameObject;
        ApplicationMessageRecorder* recorder;
    };

    std::string Joined(const std::vector<std::string>& texts)
    {
        std::string joined;
        for (const std::string& text : texts)
            joined += (joined.empty() ? "" : " ") + text;
        return joined;
    }

    struct RecordingDirector : IDirector
    {
        void SetApplicationPause(bool paused) override { calls += paused ? "pause(true)" : "pause(false)"; }
        std::string calls;
    };

    // The platform's screen manager without a window, and a director module;
    // both gone again at the end.
    struct ScreenAndDirectorFixture : ApplicationStateFixture
    {
        ScreenAndDirectorFixture()
        {
            InitScreenManager();
            SetIDirector(&director);
        }
        ~ScreenAndDirectorFixture()
        {
            SetIDirector(nullptr);
            ReleaseScreenManager();
        }
        RecordingDirector director;
    };

    void QuitWithTheCursorLocked(void*)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetCursorInsideWindow(true);
        screen.SetShowCursor(false);
        screen.SetLockCursor(kCursorLockConfined);
        const bool proceeds = NotifyPlayerQuit(false);
        ReportLine("proceeds %d shown %d inside %d lock %d reasons %u", proceeds ? 1 : 0, screen.GetShowCursor() ? 1 : 0,
            screen.GetCursorInsideWindow() ? 1 : 0, int(screen.GetLockCursor()), unsigned(screen.GetCursorLockDisallowReasons()));
    }
}

UNIT_TEST_SUITE(PlayerApplicationState)
{
    TEST_FIXTURE(ApplicationStateFixture, PauseFocusAndRunInBackground_SendTheNoticesOfTheTable)
    {
        struct Case
        {
            const char* name;
            std::function<void()> before; // not recorded
            std::function<void()> action;
            const char* expected;
            PlayerPause pause;
            bool focused;
        };
        const Case cases[] = {
            { "a pause request while paused is ignored", [] { SetPlayerPause(kPlayerPaused, true); },
                [] { SetPlayerPause(kPlayerPausing, true); }, "", kPlayerPaused, true },
            { "pausing fully announces it", [] { SetPlayerPause(kPlayerPausing, true); }, [] { SetPlayerPause(kPlayerPaused, true); },
                "playerPaused(true) OnApplicationPause(true)", kPlayerPaused, true },
            { "a request is not announced", [] {}, [] { SetPlayerPause(kPlayerPausing, true); }, "", kPlayerPausing, true },
            { "a resume from a request is", [] { SetPlayerPause(kPlayerPausing, true); }, [] { SetPlayerPause(kPlayerRunning, true); },
                "playerPaused(false) OnApplicationPause(false)", kPlayerRunning, true },
            { "without notify nothing is sent", [] {}, [] { SetPlayerPause(kPlayerPaused, false); }, "", kPlayerPaused, true },
            { "losing focus asks to pause", [] {}, [] { FocusLost(); }, "OnApplicationFocus(false)", kPlayerPausing, false },
            { "gaining it resumes", [] { FocusLost(); }, [] { FocusGained(); },
                "OnApplicationFocus(true) playerPaused(false) OnApplicationPause(false)", kPlayerRunning, true },
            { "with runInBackground losing focus does not pause", [] { GetPlayerSettings().SetRunInBackground(true); },
                [] { FocusLost(); }, "OnApplicationFocus(false)", kPlayerRunning, false },
            { "runInBackground turned on while paused resumes at once", [] { SetPlayerPause(kPlayerPaused, true); },
                [] { SetPlayerSettingsRunInBackground(true); }, "playerPaused(false) OnApplicationPause(false)", kPlayerRunning, true },
            { "forcing the current focus sends it again", [] {}, [] { SetPlayerFocus(true, true); }, "OnApplicationFocus(true)",
                kPlayerRunning, true },
            { "the current focus unforced sends nothing", [] {}, [] { SetPlayerFocus(true, false); }, "", kPlayerRunning, true },
        };
        for (const Case& test : cases)
        {
            SetPlayerPauseDirect(kPlayerRunning);
            SetPlayerFocus(true, false);
            GetPlayerSettings().SetRunInBackground(false);
            test.before();
            Clear();
            test.action();
            CHECK_EQUAL(std::string(test.name) + ": " + test.expected, std::string(test.name) + ": " + Joined(Received()));
            CHECK_EQUAL(std::string(test.name) + ": pause " + std::to_string(test.pause),
                std::string(test.name) + ": pause " + std::to_string(GetPlayerPause()));
            CHECK_EQUAL(std::string(test.name) + (test.focused ? ": focused" : ": not focused"),
                std::string(test.name) + (IsPlayerFocused() ? ": focused" : ": not focused"));
        }
    }

    TEST_FIXTURE(ScreenAndDirectorFixture, PauseAndFocus_TellTheDirector_GateTheCursorLock_AndResetInputOnlyWhenTheyShould)
    {
        struct Case
        {
            const char* name;
            std::function<void()> before; // not counted
            std::function<void()> action;
            const char* director;
            unsigned disallowReasons;
            bool cursorInside;
            int inputResets;
        };
        RecordingDirector* const director = &this->director;
        const Case cases[] = {
            { "a pause request pauses the director and holds the lock", [] {}, [] { SetPlayerPause(kPlayerPausing, true); },
                "pause(true)", kCursorLockDisallowPauseOrQuit, true, 0 },
            { "pausing fully puts the cursor outside", [] { SetPlayerPause(kPlayerPausing, true); },
                [] { SetPlayerPause(kPlayerPaused, true); }, "pause(true)", kCursorLockDisallowPauseOrQuit, false, 0 },
            { "resuming frees the lock and resets input", [] { SetPlayerPause(kPlayerPaused, true); },
                [] { SetPlayerPause(kPlayerRunning, true); }, "pause(false)", 0, false, 1 },
            { "an ignored request tells nobody", [] { SetPlayerPause(kPlayerPaused, true); },
                [] { SetPlayerPause(kPlayerPausing, true); }, "", kCursorLockDisallowPauseOrQuit, false, 0 },
            { "without a director module the pause goes on", [] { SetIDirector(nullptr); },
                [] { SetPlayerPause(kPlayerPaused, true); }, "", kCursorLockDisallowPauseOrQuit, false, 0 },
            { "losing focus holds the lock and resets input", [] {}, [] { SetPlayerFocus(false, false); }, "",
                kCursorLockDisallowFocus, true, 1 },
            { "gaining it frees the lock without a reset", [] { SetPlayerFocus(false, false); },
                [] { SetPlayerFocus(true, false); }, "", 0, true, 0 },
            { "forcing the current focus sends it again without a reset", [] {}, [] { SetPlayerFocus(true, true); }, "", 0,
                true, 0 },
        };
        for (const Case& test : cases)
        {
            SetPlayerPauseDirect(kPlayerRunning);
            SetPlayerFocus(true, false);
            GetScreenManager().SetAllowCursorLock(true, kCursorLockDisallowPauseOrQuit);
            GetScreenManager().SetCursorInsideWindow(true);
            SetIDirector(director);
            test.before();
            director->calls.clear();
            const int resetsBefore = GetInputManager().GetInputAxesResetCount();
            test.action();
            const std::string name = std::string(test.name) + ": ";
            CHECK_EQUAL(name + test.director, name + director->calls);
            CHECK_EQUAL(name + std::to_string(test.disallowReasons),
                name + std::to_string(GetScreenManager().GetCursorLockDisallowReasons()));
            CHECK_EQUAL(name + (test.cursorInside ? "inside" : "outside"),
                name + (GetScreenManager().GetCursorInsideWindow() ? "inside" : "outside"));
            CHECK_EQUAL(name + std::to_string(test.inputResets),
                name + std::to_string(GetInputManager().GetInputAxesResetCount() - resetsBefore));
        }
    }

    // In a child: a quit that proceeds stops the preload manager.
    TEST_FIXTURE(ScreenAndDirectorFixture, AQuitThatProceeds_ShowsAndFreesTheCursorAndHoldsItsLock)
    {
        const ChildProcessResult result = RunInChildProcess(&QuitWithTheCursorLocked, nullptr);
        CHECK_EQUAL("proceeds 1 shown 1 inside 0 lock 0 reasons 1\n", result.output);
        CHECK(result.exited);
    }

    TEST_FIXTURE(ApplicationStateFixture, WithoutBuildSettings_PauseAndFocusChangeNothing)
    {
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        SetPlayerPause(kPlayerPaused, true);
        SetPlayerFocus(false, true);
        CHECK_EQUAL(kPlayerRunning, GetPlayerPause());
        CHECK(IsPlayerFocused());
        CHECK(Received().empty());
    }

    TEST_FIXTURE(ApplicationStateFixture, RunInBackground_IsFalseWithoutPlayerSettings_AndFollowsTheSetting)
    {
        GetPlayerSettings().SetRunInBackground(true);
        CHECK(GetPlayerSettingsRunInBackground());
        CHECK(GetPlayerShouldRunInBackground());
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        CHECK(!GetPlayerSettingsRunInBackground());
        CHECK(!GetPlayerShouldRunInBackground());
        SetPlayerSettingsRunInBackground(true);
        CHECK(Received().empty());
    }

    TEST_FIXTURE(ApplicationStateFixture, PlayerInitState_AnnouncesPausedExactlyInStateTwo_AndTheFocusAgain)
    {
        const struct
        {
            PlayerPause pause;
            const char* expected;
        } cases[] = {
            { kPlayerRunning, "OnApplicationPause(false) OnApplicationFocus(true)" },
            { kPlayerPausing, "OnApplicationPause(false) OnApplicationFocus(true)" },
            { kPlayerPaused, "OnApplicationPause(true) OnApplicationFocus(true)" },
        };
        for (const auto& test : cases)
        {
            SetPlayerPauseDirect(test.pause);
            Clear();
            PlayerInitState();
            CHECK_EQUAL(test.expected, Joined(Received()));
            CHECK_EQUAL(test.pause, GetPlayerPause());
        }
        CHECK(!GetPlayerShouldRunInBackground());
    }

    TEST_FIXTURE(ApplicationStateFixture, PlayerInitState_WithAConnectionThatAllowsDebugging_RunsInTheBackground)
    {
        CHECK(!PlayerConnection::IsInitialized());
        {
            ScopedGlobalBootConfig bootConfig("player-connection-debug");
            ScopedConsoleCapture console;
            PlayerConnection::Initialize("", false);
        }
        CHECK(!GetPlayerShouldRunInBackground());
        SetPlayerPauseDirect(kPlayerPaused);
        PlayerInitState();
        CHECK(GetPlayerShouldRunInBackground());
        // Turning it on resumed the paused player.
        CHECK_EQUAL(kPlayerRunning, GetPlayerPause());
        PlayerConnection::Cleanup();
    }

    TEST_FIXTURE(ApplicationStateFixture, AQuitAHandlerCancels_KeepsThePlayerRunning_WithTheRequestClearedAndThePauseRestored)
    {
        ApplicationMessageRecorder::CancelsQuit() = true;
        SetPlayerPauseDirect(kPlayerPaused);
        GetInputManager().RequestQuit(7);
        CHECK(!PlayerCleanup(false));
        CHECK_EQUAL("OnApplicationQuit", Joined(Received()));
        CHECK(!GetInputManager().GetShouldQuit());
        CHECK(!GetInputManager().GetQuitRequested());
        CHECK_EQUAL(0, GetInputManager().GetExitCode());
        CHECK_EQUAL(kPlayerPaused, GetPlayerPause());

        // A second request runs the whole sequence again.
        Clear();
        SetPlayerPauseDirect(kPlayerRunning);
        CHECK(!NotifyPlayerQuit(false));
        CHECK_EQUAL("OnApplicationQuit", Joined(Received()));
        CHECK_EQUAL(kPlayerRunning, GetPlayerPause());
    }

    TEST_FIXTURE(ApplicationStateFixture, AVRDevice_MayRefuseAPauseChange_HearsRunningAndPaused_AndMayKeepThePlayerRunningInTheBackground)
    {
        VRTesting::ScopedTestVRDevice vr;
        vr.allowsPauseChanges = false;
        SetPlayerPause(kPlayerPaused, true);
        CHECK_EQUAL(kPlayerRunning, GetPlayerPause());
        CHECK_EQUAL("", Joined(Received()));
        CHECK_EQUAL("", vr.pausesHeard);

        // A request is not passed on; paused and running are, notified or not.
        vr.allowsPauseChanges = true;
        SetPlayerPause(kPlayerPausing, true);
        CHECK_EQUAL("", vr.pausesHeard);
        SetPlayerPause(kPlayerPaused, false);
        SetPlayerPause(kPlayerRunning, true);
        CHECK_EQUAL("pause(true)pause(false)", vr.pausesHeard);
        CHECK_EQUAL("playerPaused(false) OnApplicationPause(false)", Joined(Received()));

        CHECK(!GetPlayerShouldRunInBackground());
        vr.runsInBackground = true;
        CHECK(GetPlayerShouldRunInBackground());
        // The device's wish is not the setting.
        CHECK(!GetPlayerSettingsRunInBackground());
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        CHECK(!GetPlayerShouldRunInBackground());
    }

    TEST(NotifyPlayerQuit_WithoutPlayerSettings_ProceedsAndTouchesNothing)
    {
        Object* const saved = GetManagerPtrFromContext(ManagerContext::kPlayerSettings);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        CHECK(NotifyPlayerQuit(false));
        CHECK(!GetInputManager().GetShouldQuit());
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, saved);
    }

    TEST(InputManager_RequestSetsBothFlagsAndTheExitCode_CancelClearsThem)
    {
        InputManager input;
        input.RequestQuit(3);
        CHECK(input.GetShouldQuit());
        CHECK(input.GetQuitRequested());
        CHECK_EQUAL(3, input.GetExitCode());
        input.CancelQuit();
        CHECK(!input.GetShouldQuit());
        CHECK(!input.GetQuitRequested());
        CHECK_EQUAL(0, input.GetExitCode());
    }
}

// The input back-end's event pump over SDL2's own queue. SDL2 and the
// player's state are process-wide, so each case runs in a child process.
#include "Runtime/Input/InputBackend.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{
    struct PumpedEvent
    {
        unsigned type;
        unsigned char windowEvent;
        int data1;
        int data2;
    };

    struct InputProcessCase
    {
        const char* name;
        bool screenManager;
        bool runInBackground;
        PlayerPause pauseBefore;
        bool focusedBefore;
        std::vector<PumpedEvent> events;
        const char* expected; // what the child reports
    };

    const PumpedEvent kQuit = { SDL_QUIT, 0, 0, 0 };
    const PumpedEvent kClose = { SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, 0, 0 };
    const PumpedEvent kFocusGained = { SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0 };
    const PumpedEvent kFocusLost = { SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, 0, 0 };
    const PumpedEvent kResized = { SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, 800, 600 };
    const PumpedEvent kKeyDown = { SDL_KEYDOWN, 0, 0, 0 };
    const PumpedEvent kMinimized = { SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, 0, 0 };

    // The events go through SDL2's own queue; InputProcess takes them all.
    void RunInputProcess(void* userData)
    {
        const InputProcessCase& testCase = *static_cast<const InputProcessCase*>(userData);
        SDL_Init(SDL_INIT_EVENTS);
        TestFixtureBase objects;
        SetManagerPtrInContext(ManagerContext::kBuildSettings, objects.NewTestObject<BuildSettings>());
        PlayerSettings* const settings = objects.NewTestObject<PlayerSettings>();
        settings->SetRunInBackground(testCase.runInBackground);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        if (testCase.screenManager)
            InitScreenManager();
        SetPlayerPauseDirect(testCase.pauseBefore);
        SetPlayerFocus(testCase.focusedBefore, false);
        for (const PumpedEvent& pumped : testCase.events)
        {
            SDL_Event event;
            memset(&event, 0, sizeof(event));
            event.type = pumped.type;
            event.window.event = pumped.windowEvent;
            event.window.data1 = pumped.data1;
            event.window.data2 = pumped.data2;
            SDL_PushEvent(&event);
        }
        InputProcess();
        SDL_Event left;
        const bool emptied = SDL_PollEvent(&left) == 0;
        const InputManager& input = GetInputManager();
        ReportLine("quit %d/%d code %d, focus %d, pause %d", int(input.GetShouldQuit()), int(input.GetQuitRequested()), input.GetExitCode(),
            int(IsPlayerFocused()), int(GetPlayerPause()));
        if (ScreenManager* const screen = GetScreenManagerPtr())
        {
            const ScreenManagerLinux& linuxScreen = *static_cast<ScreenManagerLinux*>(screen);
            ReportLine("lock reasons %u, window %d x %d", unsigned(screen->GetCursorLockDisallowReasons()), linuxScreen.GetWindowWidth(),
                linuxScreen.GetWindowHeight());
        }
        ReportLine("queue %s", emptied ? "empty" : "not empty");
        ReleaseScreenManager();
        SDL_Quit();
    }
}

UNIT_TEST_SUITE(InputEventPump)
{
    TEST(InputProcess_TakesEveryWaitingEvent_QuitsOnTheWindowSystemsRequest_FollowsTheWindowsOwnEvents)
    {
        const InputProcessCase cases[] = {
            { "no event", false, false, kPlayerRunning, true, {}, "quit 0/0 code 0, focus 1, pause 0\nqueue empty\n" },
            { "quit", false, false, kPlayerRunning, true, { kQuit }, "quit 1/1 code 0, focus 1, pause 0\nqueue empty\n" },
            { "window closed", true, false, kPlayerRunning, true, { kClose },
                "quit 1/1 code 0, focus 1, pause 0\nlock reasons 0, window 0 x 0\nqueue empty\n" },
            // Keys wait for the devices; other window events are not the player's.
            { "a key and a minimised window change nothing", true, false, kPlayerRunning, true, { kKeyDown, kMinimized },
                "quit 0/0 code 0, focus 1, pause 0\nlock reasons 0, window 0 x 0\nqueue empty\n" },
            // The requested pause holds the lock too.
            { "focus lost: a pause is requested, the cursor lock held", true, false, kPlayerRunning, true, { kFocusLost },
                "quit 0/0 code 0, focus 0, pause 1\nlock reasons 5, window 0 x 0\nqueue empty\n" },
            { "focus lost, running in the background", true, true, kPlayerRunning, true, { kFocusLost },
                "quit 0/0 code 0, focus 0, pause 0\nlock reasons 4, window 0 x 0\nqueue empty\n" },
            { "focus lost without a screen manager: the focus only", false, false, kPlayerRunning, true, { kFocusLost },
                "quit 0/0 code 0, focus 0, pause 0\nqueue empty\n" },
            { "focus lost then gained", true, false, kPlayerRunning, true, { kFocusLost, kFocusGained },
                "quit 0/0 code 0, focus 1, pause 0\nlock reasons 0, window 0 x 0\nqueue empty\n" },
            { "focus gained while paused: running again", true, false, kPlayerPaused, false, { kFocusGained },
                "quit 0/0 code 0, focus 1, pause 0\nlock reasons 0, window 0 x 0\nqueue empty\n" },
            // Paused, only the window's own events count: the quit is dropped.
            // The player lost its focus before: the focus holds the cursor lock.
            { "quit while paused", true, false, kPlayerPaused, false, { kQuit }, "quit 0/0 code 0, focus 0, pause 2\nlock reasons 4, window 0 x 0\nqueue empty\n" },
            { "window closed while paused", true, false, kPlayerPaused, false, { kClose },
                "quit 1/1 code 0, focus 0, pause 2\nlock reasons 4, window 0 x 0\nqueue empty\n" },
            { "resized", true, false, kPlayerRunning, true, { kResized }, "quit 0/0 code 0, focus 1, pause 0\nlock reasons 0, window 800 x 600\nqueue empty\n" },
            { "resized without a screen manager", false, false, kPlayerRunning, true, { kResized }, "quit 0/0 code 0, focus 1, pause 0\nqueue empty\n" },
        };
        for (const InputProcessCase& testCase : cases)
        {
            InputProcessCase copy = testCase;
            const std::string seen = ChildOutputOrFailure(RunInChildProcess(&RunInputProcess, &copy));
            // The reporter cuts long texts short.
            if (seen != testCase.expected)
                printf("%s:\n%s<end>\n", testCase.name, seen.c_str());
            CHECK_EQUAL(std::string(testCase.name) + ": " + testCase.expected, std::string(testCase.name) + ": " + seen);
        }
    }
}

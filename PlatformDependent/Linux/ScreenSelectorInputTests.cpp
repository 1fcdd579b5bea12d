#include "PlatformDependent/Linux/ScreenSelectorInput.h"

#include "PlatformDependent/Linux/LegacyJoystickRegistry.h"
#include "PlatformDependent/Linux/ScreenSelectorCallbacks.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <SDL.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>
#include <string.h>

namespace
{
    InputAxis MakeAxis(const char* name, int type, int positive, int negative)
    {
        InputAxis axis;
        axis.m_Name = name;
        axis.descriptiveName = core::string(name) + " up";
        axis.descriptiveNegativeName = core::string(name) + " down";
        axis.type = type;
        axis.positiveButton = positive;
        axis.negativeButton = negative;
        return axis;
    }

    // The prompts draw with SDL's software renderer: what they bind does not
    // depend on how they draw, and under AddressSanitizer on a loaded machine
    // Mesa's renderer start-up has been seen to clear a stack buffer over
    // stale stack poison, which stops the child inside the sanitizer.
    void UsePromptSoftwareRenderer()
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }

    void UseOwnPreferences(const std::string& folder)
    {
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        // The fresh store notes its new folder; the report starts after it.
        PlayerPrefs::InitializeIfNeccessary();
        ReportLine("--");
    }

    std::string AfterMarker(const std::string& output)
    {
        const std::string::size_type marker = output.find("--\n");
        return marker == std::string::npos ? output : output.substr(marker + 3);
    }

    void DescribeRows(const std::string& folder)
    {
        UseOwnPreferences(folder);
        std::vector<InputAxis>& axes = GetInputManager().GetAxes();
        axes.push_back(MakeAxis("Horizontal", kInputAxisKeyOrMouseButton, 275, 276));
        axes.push_back(MakeAxis("Mouse X", kInputAxisMouseMovement, 0, 0));
        axes.push_back(MakeAxis("Jump", kInputAxisKeyOrMouseButton, 32, 0));
        axes[2].altPositiveButton = 330;
        axes.push_back(MakeAxis("Steer", kInputAxisJoystickAxis, 0, 0));
        axes[3].joyNum = 2;
        axes[3].axis = 3;
        axes[3].altPositiveButton = 351;
        axes.push_back(MakeAxis("Fire", kInputAxisKeyOrMouseButton, 323, 324));
        axes[4].altNegativeButton = 325;
        static char name[kScreenSelectorAxisTextSize], primary[kScreenSelectorAxisTextSize], secondary[kScreenSelectorAxisTextSize];
        for (int row = -1; row <= 6; ++row)
        {
            memset(name, 'x', sizeof(name));
            GetAxisDescription(row, name, primary, secondary);
            ReportLine("row %d [%s] [%s] [%s]", row, name, primary, secondary);
        }
        // A name longer than the buffer is cut with its terminator inside it.
        axes[0].descriptiveName = core::string(kScreenSelectorAxisTextSize + 10, 'n');
        GetAxisDescription(0, name, primary, secondary);
        ReportLine("long name %zu", strlen(name));
        std::vector<InputAxis>().swap(axes);
    }

    void LoadStoredBindings(const std::string& folder)
    {
        UseOwnPreferences(folder);
        std::vector<InputAxis>& axes = GetInputManager().GetAxes();
        axes.push_back(MakeAxis("Horizontal", kInputAxisJoystickAxis, 0, 0));
        axes.push_back(MakeAxis("Fire", kInputAxisKeyOrMouseButton, 306, 0));
        axes[0].joyNum = 1;
        axes[0].axis = 3;
        struct Case { const char* joystick; const char* axis; };
        const Case cases[] = { { "x2", "x" }, { "2", "5" }, { "17", "28" }, { "-1", "1.5" }, { "99999999999", "" }, { "16", "27" } };
        for (const Case& c : cases)
        {
            PlayerPrefs::SetString("__Input Joystick Number Horizontal", c.joystick);
            PlayerPrefs::SetString("__Input Joystick Axis Horizontal", c.axis);
            LoadUserConfiguredInput();
            ReportLine("stored %s %s: joyNum %d axis %d", c.joystick, c.axis, axes[0].joyNum, axes[0].axis);
        }
        PlayerPrefs::SetString("__Input Key PosFire", "Space");
        PlayerPrefs::SetString("__Input Key NegFire", "mouse 1");
        PlayerPrefs::SetString("__Input Key Alt PosFire", "joystick 1 button 0");
        PlayerPrefs::SetString("__Input Key Alt NegFire", "");
        LoadUserConfiguredInput();
        ReportLine("keys %d %d %d %d", axes[1].positiveButton, axes[1].negativeButton, axes[1].altPositiveButton, axes[1].altNegativeButton);
        std::vector<InputAxis>().swap(axes);
    }
}

namespace
{
    // Pushes the events in order, round after round, until the prompt
    // returns: it flushes what was queued before it opened, and opening the
    // window takes seconds on a loaded machine. After a minute of rounds a
    // quit (which the prompt never flushes) ends it, so a binding that did
    // not happen fails the test instead of hanging it.
    void PushSequenceUntilDone(std::vector<SDL_Event> events, const std::atomic<bool>* done)
    {
        for (int attempt = 0; attempt < 1200 && !done->load(); ++attempt)
        {
            usleep(50000);
            for (SDL_Event& event : events)
                SDL_PushEvent(&event);
        }
        if (!done->load())
        {
            SDL_Event quit;
            memset(&quit, 0, sizeof(quit));
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    bool BindWithSequence(const std::vector<SDL_Event>& events, int row, bool secondary)
    {
        std::atomic<bool> done(false);
        std::thread pusher(PushSequenceUntilDone, events, &done);
        const bool bound = DoAxisConfigurationDialog(row, secondary);
        done.store(true);
        pusher.join();
        return bound;
    }

    bool BindWith(const SDL_Event& event, int row, bool secondary)
    {
        return BindWithSequence(std::vector<SDL_Event>(1, event), row, secondary);
    }

    void BindKeysAndButtons(const std::string& folder)
    {
        UseOwnPreferences(folder);
        UsePromptSoftwareRenderer();
        SDL_Init(SDL_INIT_VIDEO);
        std::vector<InputAxis>& axes = GetInputManager().GetAxes();
        axes.push_back(MakeAxis("Horizontal", kInputAxisKeyOrMouseButton, 275, 276));
        axes.push_back(MakeAxis("Steer", kInputAxisJoystickAxis, 0, 0));

        SDL_Event right;
        memset(&right, 0, sizeof(right));
        right.type = SDL_MOUSEBUTTONDOWN;
        right.button.button = SDL_BUTTON_RIGHT;
        const bool boundRight = BindWith(right, 0, false);
        ReportLine("right mouse on row 0: %d, positive %d, stored [%s] [%s] [%s] [%s]", boundRight ? 1 : 0,
            axes[0].positiveButton, PlayerPrefs::GetString("__Input Key PosHorizontal").c_str(),
            PlayerPrefs::GetString("__Input Key NegHorizontal").c_str(), PlayerPrefs::GetString("__Input Key Alt PosHorizontal").c_str(),
            PlayerPrefs::GetString("__Input Key Alt NegHorizontal").c_str());

        SDL_Event key;
        memset(&key, 0, sizeof(key));
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_a;
        key.key.keysym.scancode = SDL_SCANCODE_A;
        const bool boundKey = BindWith(key, 1, true);
        ReportLine("key a on row 1 secondary: %d, alt negative %d, stored [%s]", boundKey ? 1 : 0,
            axes[0].altNegativeButton, PlayerPrefs::GetString("__Input Key Alt NegHorizontal").c_str());

        PlayerPrefs::DeleteAll();
        SDL_Event quit;
        memset(&quit, 0, sizeof(quit));
        quit.type = SDL_QUIT;
        const bool boundOnClose = BindWith(quit, 0, false);
        ReportLine("closed: %d, positive %d, stored %d", boundOnClose ? 1 : 0, axes[0].positiveButton,
            PlayerPrefs::HasKey("__Input Key PosHorizontal") ? 1 : 0);
        // A joystick row waits for a controller: closing its prompt binds nothing.
        const bool joystickRowOnClose = BindWith(quit, 2, false);
        ReportLine("joystick row 2: %d, missing row 3: %d", joystickRowOnClose ? 1 : 0, DoAxisConfigurationDialog(3, false) ? 1 : 0);
        std::vector<InputAxis>().swap(axes);
        SDL_Quit();
    }
}

namespace
{
    SDL_Event ControllerAxis(int instanceId, int axis, int value)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = instanceId;
        event.caxis.axis = Uint8(axis);
        event.caxis.value = Sint16(value);
        return event;
    }

    SDL_Event ControllerButton(int instanceId, int button)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.which = instanceId;
        event.cbutton.button = Uint8(button);
        event.cbutton.state = SDL_PRESSED;
        return event;
    }

    SDL_Event EscapeKey()
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        return event;
    }

    void ReportJoystickAxis(const char* what, bool bound, const InputAxis& axis)
    {
        ReportLine("%s: %d, joyNum %d axis %d, stored [%s] [%s]", what, bound ? 1 : 0, axis.joyNum, axis.axis,
            PlayerPrefs::GetString(core::string("__Input Joystick Number ") + axis.m_Name).c_str(),
            PlayerPrefs::GetString(core::string("__Input Joystick Axis ") + axis.m_Name).c_str());
    }

    void BindControllerInput(const std::string& folder)
    {
        UseOwnPreferences(folder);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        UsePromptSoftwareRenderer();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        std::vector<InputAxis>& axes = GetInputManager().GetAxes();
        axes.push_back(MakeAxis("Steer", kInputAxisJoystickAxis, 0, 0));
        axes.push_back(MakeAxis("Fire", kInputAxisKeyOrMouseButton, 306, 0));

        // A controller connected while the prompt waits is registered and the prompt goes on.
        ReportLine("first free number before: %d", GetFirstAvailableOzmarJoystickIndex());
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
        const bool escaped = BindWithSequence({ ControllerButton(0, SDL_CONTROLLER_BUTTON_A), EscapeKey() }, 0, false);
        const OzmarJoystick* registered = FindRegisteredGamepad(SDL_JoystickGetDeviceInstanceID(device));
        ReportLine("escape: %d, prefs %d, registered number %d, first free number %d", escaped ? 1 : 0,
            PlayerPrefs::HasKey("__Input Joystick Number Steer") ? 1 : 0, registered != nullptr ? registered->number : 0,
            GetFirstAvailableOzmarJoystickIndex());

        // Half way is not enough: the first event of each round never binds.
        const bool pushed = BindWithSequence({ ControllerAxis(4, SDL_CONTROLLER_AXIS_LEFTX, -16384), ControllerAxis(4, SDL_CONTROLLER_AXIS_RIGHTY, -16385) }, 0, false);
        ReportJoystickAxis("axis past half way", pushed, axes[0]);
        const bool positive = BindWithSequence({ ControllerAxis(2, SDL_CONTROLLER_AXIS_LEFTY, 16383), ControllerAxis(2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384) }, 0, false);
        ReportJoystickAxis("trigger", positive, axes[0]);
        const bool dpad = BindWithSequence({ ControllerButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT) }, 0, false);
        ReportJoystickAxis("d-pad left", dpad, axes[0]);

        // In key mode controller buttons bind as joystick buttons; axes and the d-pad do nothing.
        const bool button = BindWithSequence({ ControllerAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -32768), ControllerButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP),
                                                 ControllerButton(0, SDL_CONTROLLER_BUTTON_MISC1), ControllerButton(0, SDL_CONTROLLER_BUTTON_START) }, 1, false);
        ReportLine("start button on a key row: %d, positive %d, stored [%s]", button ? 1 : 0, axes[1].positiveButton,
            PlayerPrefs::GetString("__Input Key PosFire").c_str());
        std::vector<InputAxis>().swap(axes);
        SDL_JoystickDetachVirtual(device);
        SDL_Quit();
    }
}

UNIT_TEST_SUITE(ScreenSelectorInput)
{
    TEST(Rows_PositiveThenNegativeDirection_SkipMouseMovement)
    {
        CHECK_EQUAL(
            "row -1 [] [] []\n"
            "row 0 [Horizontal up] [right] []\n"
            "row 1 [Horizontal down] [left] []\n"
            "row 2 [Jump up] [space] [joystick button 0]\n"
            "row 3 [Steer up] [joystick 2 axis 3] [joystick 1 button 1]\n"
            "row 4 [Fire up] [Left Mouse] []\n"
            "row 5 [Fire down] [Right Mouse] [Middle Mouse]\n"
            "row 6 [] [] []\n"
            "long name 8191\n",
            AfterMarker(RunSDLScenario(&DescribeRows)));
    }

    TEST(LoadUserConfiguredInput_TakesOnlyNumbersInRangeAndKnownKeyNames)
    {
        CHECK_EQUAL(
            "stored x2 x: joyNum 1 axis 3\n"
            "stored 2 5: joyNum 2 axis 5\n"
            "stored 17 28: joyNum 2 axis 5\n"
            "stored -1 1.5: joyNum 2 axis 5\n"
            "stored 99999999999 : joyNum 2 axis 5\n"
            "stored 16 27: joyNum 16 axis 27\n"
            "keys 306 324 350 0\n",
            AfterMarker(RunSDLScenario(&LoadStoredBindings)));
    }

    TEST(DoAxisConfigurationDialog_BindsTheNextKeyOrMouseButton)
    {
        CHECK_EQUAL(
            "right mouse on row 0: 1, positive 324, stored [mouse 1] [left] [] []\n"
            "key a on row 1 secondary: 1, alt negative 97, stored [a]\n"
            "closed: 0, positive 324, stored 0\n"
            "joystick row 2: 0, missing row 3: 0\n",
            AfterMarker(RunSDLScenario(&BindKeysAndButtons)));
    }

    TEST(DoAxisConfigurationDialog_JoystickRowsBindControllerAxesPastHalfWay_KeyRowsBindControllerButtons)
    {
        CHECK_EQUAL(
            "first free number before: 1\n"
            "escape: 0, prefs 0, registered number 1, first free number 2\n"
            "axis past half way: 1, joyNum 5 axis 4, stored [5] [4]\n"
            "trigger: 1, joyNum 3 axis 2, stored [3] [2]\n"
            "d-pad left: 1, joyNum 2 axis 6, stored [2] [6]\n"
            "start button on a key row: 1, positive 337, stored [joystick button 7]\n",
            AfterMarker(RunSDLScenario(&BindControllerInput)));
    }
}

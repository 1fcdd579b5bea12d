#include "PlatformDependent/Linux/ScreenSelectorInput.h"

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
        static char name[kScreenSelectorAxisTextSize], primary[kScreenSelectorAxisTextSize], secondary[kScreenSelectorAxisTextSize];
        for (int row = -1; row <= 3; ++row)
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
    // Pushed again and again until the prompt returns: it flushes what was
    // queued before it opened.
    void PushUntilDone(SDL_Event event, const std::atomic<bool>* done)
    {
        for (int attempt = 0; attempt < 100 && !done->load(); ++attempt)
        {
            usleep(50000);
            SDL_PushEvent(&event);
        }
    }

    bool BindWith(const SDL_Event& event, int row, bool secondary)
    {
        std::atomic<bool> done(false);
        std::thread pusher(PushUntilDone, event, &done);
        const bool bound = DoAxisConfigurationDialog(row, secondary);
        done.store(true);
        pusher.join();
        return bound;
    }

    void BindKeysAndButtons(const std::string& folder)
    {
        UseOwnPreferences(folder);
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
        ReportLine("joystick row 2: %d, missing row 3: %d", DoAxisConfigurationDialog(2, false) ? 1 : 0,
            DoAxisConfigurationDialog(3, false) ? 1 : 0);
        std::vector<InputAxis>().swap(axes);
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
            "row 3 [] [] []\n"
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
}

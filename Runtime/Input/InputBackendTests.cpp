// The input back-end's start-up: the player settings decide which input
// paths are fed. The switches stay for the whole run, so each case starts
// in a child process of its own.
#include "Runtime/Input/InputBackend.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    struct InputInitCase
    {
        const char* name;
        bool hasSettings;
        bool enableNative;
        bool disableOld;
        const char* expected; // what the child reports
    };

    void RunInputInit(void* userData)
    {
        const InputInitCase& testCase = *static_cast<const InputInitCase*>(userData);
        TestFixtureBase objects;
        Object* const saved = GetManagerPtrFromContext(ManagerContext::kPlayerSettings);
        PlayerSettings* settings = nullptr;
        if (testCase.hasSettings)
        {
            settings = objects.NewTestObject<PlayerSettings>();
            settings->SetEnableNativePlatformBackendsForNewInputSystem(testCase.enableNative);
            settings->SetDisableOldInputManagerSupport(testCase.disableOld);
        }
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        MouseInputState& mouse = GetMouseInputState();
        mouse.position = Vector2f(3, 4);
        mouse.positionForInputManager = Vector2f(3, 4);
        mouse.motion = Vector2f(1, -1);
        mouse.scrollVertical = 0.5f;
        mouse.scrollHorizontal = -0.5f;
        std::string said;
        {
            ScopedLogEntryCapture console;
            InputInit();
            said = console.GetText();
        }
        const bool cleared = mouse.position == Vector2f(0, 0) && mouse.positionForInputManager == Vector2f(0, 0) && mouse.motion == Vector2f(0, 0)
            && mouse.scrollVertical == 0 && mouse.scrollHorizontal == 0;
        ReportLine("%sold %s, new %s, mouse %s", said.c_str(), IsOldInputEnabled() ? "on" : "off", IsNewInputEnabled() ? "on" : "off", cleared ? "cleared" : "kept");
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, saved);
    }
}

UNIT_TEST_SUITE(InputBackend)
{
    TEST(InputInit_FixesTheInputPathsFromThePlayerSettings)
    {
        const InputInitCase cases[] = {
            { "no player settings", false, false, false, "old on, new off, mouse cleared\n" },
            { "default settings", true, false, false, "old on, new off, mouse cleared\n" },
            { "native back-ends on", true, true, false, "old on, new on, mouse cleared\n" },
            // The pointer state is left as it was.
            { "old input off", true, false, true, "Disable old input system\nold off, new off, mouse kept\n" },
            { "both", true, true, true, "Disable old input system\nold off, new on, mouse kept\n" },
        };
        for (const InputInitCase& testCase : cases)
        {
            InputInitCase copy = testCase;
            CHECK_EQUAL(std::string(testCase.name) + ": " + testCase.expected,
                std::string(testCase.name) + ": " + ChildOutputOrFailure(RunInChildProcess(&RunInputInit, &copy)));
        }
    }
}

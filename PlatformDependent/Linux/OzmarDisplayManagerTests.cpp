#include "PlatformDependent/Linux/OzmarDisplayManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

#include <stdlib.h>
#include <string.h>

namespace
{
    // Displays side by side: "DP-1" 1920 x 1080 at 60 Hz, "HDMI-1"
    // 1280 x 1024 at 75 Hz, then 800 x 600 ones; the count and the name of
    // display 1 are the fixture's.
    int gFakeCount = 2;
    const char* gSecondName = "HDMI-1";
    int gUnreadableDisplay = -1;

    int ManagerFakeCount() { return gFakeCount; }
    int ManagerFakeBounds(int index, int* x, int* y, int* width, int* height)
    {
        if (index < 0 || index >= gFakeCount || index == gUnreadableDisplay)
            return -1;
        *x = index == 0 ? 0 : 1920 + (index - 1) * 1280;
        *y = 0;
        *width = index == 0 ? 1920 : index == 1 ? 1280 : 800;
        *height = index == 0 ? 1080 : index == 1 ? 1024 : 600;
        return 0;
    }
    const char* ManagerFakeName(int index) { return index == 0 ? "DP-1" : index == 1 ? gSecondName : "other"; }
    int ManagerFakeMode(int index, int* width, int* height, int* rate)
    {
        int x, y;
        *rate = index == 1 ? 75 : 60;
        return ManagerFakeBounds(index, &x, &y, width, height);
    }
    int ManagerFakeDisplayForWindow(void*) { return 0; }
    const NativeDisplaySource kFakeDisplays = { &ManagerFakeCount, &ManagerFakeBounds, &ManagerFakeName, &ManagerFakeMode, &ManagerFakeDisplayForWindow };

    struct FakeDisplaysFixture
    {
        FakeDisplaysFixture() { SetNativeDisplaySource(&kFakeDisplays); }
        ~FakeDisplaysFixture()
        {
            SetNativeDisplaySource(nullptr);
            gFakeCount = 2;
            gSecondName = "HDMI-1";
            gUnreadableDisplay = -1;
            g_ForcedGfxRenderer = -1;
            // The table start-up fills for the primary display alone.
            OzmarDisplayManager_Initialize();
        }
    };

    // In a child: the platform screen manager over the fake displays, its
    // window on display 0, and a recording device.
    void ActivatesSecondaryDisplay(const std::string& folder)
    {
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        SDL_Init(SDL_INIT_VIDEO);
        SetNativeDisplaySource(&kFakeDisplays);
        RecordingGfxDevice device(kGfxRendererNull);
        InitScreenManager();
        ScreenManagerLinux& screen = static_cast<ScreenManagerLinux&>(GetScreenManager());
        screen.Initialize(false, 800, 600, false, 0, -1, false);
        OzmarDisplayManager_Initialize();
        ScopedLogEntryCapture log;

        ReportLine("unavailable %d", OzmarDisplayManager_ActivateDisplay(2, 0, 0, 0) ? 1 : 0);
        const bool first = OzmarDisplayManager_ActivateDisplay(1, 640, 480, 30);
        ReportLine("first %d active %d", first ? 1 : 0, OzmarDisplayManager_DisplayActive(1) ? 1 : 0);
        ReportLine("resizes %d window %dx%d mode %d", log.Count("requesting resize 1920 x 1080"), screen.GetWindowWidth(),
            screen.GetWindowHeight(), int(screen.GetFullscreenMode()));
        ReportLine("second %d", OzmarDisplayManager_ActivateDisplay(1, 0, 0, 0) ? 1 : 0);
        const bool primary = OzmarDisplayManager_ActivateDisplay(0, 0, 0, 0);
        ReportLine("primary %d resizes %d", primary ? 1 : 0, log.Count("requesting resize"));
        ReportLine("%sowned after %d", device.GetCalls().c_str(), device.IsOwned() ? 1 : 0);

        // A downscaled full screen: display 0 renders at the screen
        // manager's size, display 1 at its bounds.
        screen.SetResolutionImmediate(1280, 720, kFullScreenWindow, 60);
        int width = -1, height = -1;
        OzmarDisplayManager_DisplayRenderingResolution(0, &width, &height);
        ReportLine("rendering 0: %dx%d", width, height);
        OzmarDisplayManager_DisplayRenderingResolution(1, &width, &height);
        ReportLine("rendering 1: %dx%d", width, height);
        OzmarDisplayManager_DisplaySystemResolution(0, &width, &height);
        ReportLine("system 0: %dx%d", width, height);

        SDL_DestroyWindow(static_cast<SDL_Window*>(screen.GetWindow()));
        screen.SetWindow(nullptr);
        ReleaseScreenManager();
        SetNativeDisplaySource(nullptr);
    }
}

UNIT_TEST_SUITE(OzmarDisplayManager)
{
    TEST_FIXTURE(FakeDisplaysFixture, Initialize_ListsEveryDisplay_LogsPrimaryAndSecondary)
    {
        ScopedLogEntryCapture log;
        CHECK(OzmarDisplayManager_Initialize());
        CHECK_EQUAL(1, log.Count("Display 0 'DP-1': 1920x1080 (primary device).\n"));
        CHECK_EQUAL(1, log.Count("Display 1 'HDMI-1': 1280x1024 (secondary device).\n"));
        CHECK_EQUAL(2, OzmarDisplayManager_DisplayCount());

        const DisplayDevice* second = OzmarDisplayManager_GetDisplayDeviceAt(1);
        CHECK(second != nullptr);
        if (second == nullptr)
            return;
        CHECK_EQUAL(1, second->index);
        CHECK_EQUAL(1, second->displayId);
        CHECK_EQUAL(1280, second->systemWidth);
        CHECK_EQUAL(1024, second->renderingHeight);
        CHECK_EQUAL(1920, second->x);
        CHECK_EQUAL(1920, second->left);
        CHECK_EQUAL(75, second->refreshRate);
        CHECK(second->available);
        CHECK(!second->active);
        CHECK(!second->primary);
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(0)->primary);
    }

    TEST_FIXTURE(FakeDisplaysFixture, Queries_OutsideTheTable_AnswerNothing_Display0IsActiveBeforeAnyActivation)
    {
        OzmarDisplayManager_Initialize();
        CHECK(OzmarDisplayManager_DisplayActiveAt(0));
        CHECK(OzmarDisplayManager_DisplayActive(0));
        CHECK(!OzmarDisplayManager_DisplayActiveAt(1));
        CHECK(OzmarDisplayManager_DisplayAvailable(1));
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(2) == nullptr);
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(-1) == nullptr);
        CHECK(!OzmarDisplayManager_DisplayAvailable(2));
        CHECK(!OzmarDisplayManager_DisplayActiveAt(-1));

        int width = -7, height = -7;
        OzmarDisplayManager_DisplaySystemResolution(2, &width, &height);
        OzmarDisplayManager_DisplayRenderingResolution(-1, &width, &height);
        CHECK_EQUAL(-7, width);
        CHECK_EQUAL(-7, height);
        OzmarDisplayManager_DisplaySystemResolution(1, &width, &height);
        CHECK_EQUAL(1280, width);
        CHECK_EQUAL(1024, height);

        int relativeX = 5, relativeY = 5;
        CHECK_EQUAL(0, OzmarDisplayManager_RelativeMouseAt(2000, 10, &relativeX, &relativeY));
        CHECK_EQUAL(0, relativeX);
        CHECK_EQUAL(0, relativeY);
        CHECK_EQUAL(0, OzmarDisplayManager_PrimaryDisplayIndex());
        CHECK(!OzmarDisplayManager_SetDisplayParam(1, 0, 0));
        CHECK(!OzmarDisplayManager_RequiresBlitToBackbuffer(0));
        CHECK(!OzmarDisplayManager_RequiresSRGBBlitToBackbuffer(0));
    }

    TEST_FIXTURE(FakeDisplaysFixture, Initialize_LongNameIsCutTo31Characters)
    {
        gSecondName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
        CHECK_EQUAL(40u, strlen(gSecondName));
        OzmarDisplayManager_Initialize();
        CHECK_EQUAL(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), std::string(OzmarDisplayManager_GetDisplayDeviceAt(1)->name));
    }

    TEST_FIXTURE(FakeDisplaysFixture, Initialize_TenDisplays_ListsTheFirstEight)
    {
        gFakeCount = 10;
        CHECK(OzmarDisplayManager_Initialize());
        CHECK_EQUAL(8, OzmarDisplayManager_DisplayCount());
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(7) != nullptr);
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(8) == nullptr);
        CHECK(!OzmarDisplayManager_DisplayAvailable(9));
    }

    TEST_FIXTURE(FakeDisplaysFixture, Initialize_UnreadableBounds_KeepsTheDisplayUnavailable)
    {
        gFakeCount = 3;
        gUnreadableDisplay = 2;
        ScopedLogEntryCapture log;
        OzmarDisplayManager_Initialize();
        CHECK_EQUAL(1, log.Count("Display 2 'other' is not valid: unable to query bounds.\n"));
        CHECK_EQUAL(3, OzmarDisplayManager_DisplayCount());
        CHECK(!OzmarDisplayManager_DisplayAvailable(2));
        CHECK(!OzmarDisplayManager_ActivateDisplay(2, 0, 0, 0));
    }

    TEST_FIXTURE(FakeDisplaysFixture, Initialize_ForcedNullRenderer_GivesFalseAndAnEmptyTable)
    {
        g_ForcedGfxRenderer = kGfxRendererNull;
        CHECK(!OzmarDisplayManager_Initialize());
        CHECK_EQUAL(0, OzmarDisplayManager_DisplayCount());
        CHECK(!OzmarDisplayManager_DisplayActive(0));
        CHECK(OzmarDisplayManager_GetDisplayDeviceAt(0) == nullptr);
    }
}

INTEGRATION_TEST_SUITE(OzmarDisplayManager)
{
    TEST(ActivateDisplay_Secondary_ResizesTheMainWindowOnce_AsksTheDevice_RenderingSizeFollowsTheScreen)
    {
        const std::string expected =
            "Desktop is 1920 x 1080 @ 60 Hz\n"
            "Display 0 'DP-1': 1920x1080 (primary device).\n"
            "Display 1 'HDMI-1': 1280x1024 (secondary device).\n"
            "unavailable 0\n"
            "first 1 active 1\n"
            "resizes 1 window 1920x1080 mode 1\n"
            "second 1\n"
            "primary 1 resizes 1\n"
            "render target screen screen\n"
            "activate display 1 owned\n"
            "activate display 1 owned\n"
            "owned after 0\n"
            "rendering 0: 1280x720\n"
            "rendering 1: 1280x1024\n"
            "system 0: 1920x1080\n";
        CHECK_SCENARIO(expected, RunSDLScenario(&ActivatesSecondaryDisplay));
    }

    TEST_FIXTURE(FakeDisplaysFixture, InitScripting_GivesTheScriptsOneDisplayPerRecord_CarryingItsNumber)
    {
        using namespace ScriptingManagerTesting;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes(*scope.manager);
        CHECK(classes.loaded);
        if (!classes.loaded)
            return;
        GetCoreScriptingClasses();
        gFakeCount = 3;
        OzmarDisplayManager_Initialize();
        OzmarDisplayManager_InitScripting();

        const ScriptingClassPtr display = CoreModuleClass("OzmarEngine", "Display");
        const ScriptingFieldPtr displaysField = display != nullptr ? scripting_class_get_field_from_name(display, "displays") : nullptr;
        const ScriptingFieldPtr nativeField = display != nullptr ? scripting_class_get_field_from_name(display, "nativeDisplay") : nullptr;
        CHECK(displaysField != nullptr && nativeField != nullptr);
        if (displaysField == nullptr || nativeField == nullptr)
            return;
        MonoArray* displays = nullptr;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), display), displaysField, &displays);
        const ScriptingArrayPtr array(displays);
        CHECK_EQUAL(3, int(scripting_array_length_safe(array)));
        for (int index = 0; index < int(scripting_array_length_safe(array)); ++index)
        {
            MonoObject* element = *Scripting::GetScriptingArrayObjectElementImpl(array, index);
            intptr_t native = -1;
            mono_field_get_value(element, nativeField, &native);
            CHECK_EQUAL(intptr_t(index), native);
        }
    }
}

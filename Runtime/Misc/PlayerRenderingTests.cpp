#include "Runtime/Misc/PlayerRendering.h"

#include "Modules/VR/VRTestSupport.h"
#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/SDLStartup.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include "Runtime/Core/SanitizerBuild.h"

namespace
{
    using namespace PlayerFrameTesting;

    const char kDeviceLostMessage[] = "Skipped rendering frame because GfxDevice is in invalid state (device lost)";

    // What the canvases and the GUI draw over a display, into the device's record.
    RecordingGfxDevice* gDevice = nullptr;
    void CanvasOverlays(int displayIndex) { gDevice->Record("canvas overlays " + std::to_string(displayIndex)); }
    void GUIOverlays(int displayIndex) { gDevice->Record("gui overlays " + std::to_string(displayIndex)); }

    // Three displays of one size side by side.
    int ThreeCount() { return 3; }
    int ThreeBounds(int index, int* x, int* y, int* width, int* height)
    {
        *x = index * 1024;
        *y = 0;
        *width = 1024;
        *height = 768;
        return 0;
    }
    const char* ThreeName(int) { return "screen"; }
    int ThreeMode(int, int* width, int* height, int* rate)
    {
        *width = 1024;
        *height = 768;
        *rate = 60;
        return 0;
    }
    int ThreeDisplayForWindow(void*) { return 0; }
    const NativeDisplaySource kThreeDisplays = { &ThreeCount, &ThreeBounds, &ThreeName, &ThreeMode, &ThreeDisplayForWindow };

    // The lines of the device's record that begin with one of the prefixes.
    std::string CallsStartingWith(const std::string& calls, std::initializer_list<const char*> prefixes)
    {
        std::string kept;
        size_t start = 0;
        for (size_t end; (end = calls.find('\n', start)) != std::string::npos; start = end + 1)
        {
            for (const char* prefix : prefixes)
            {
                if (calls.compare(start, strlen(prefix), prefix) == 0)
                {
                    kept += calls.substr(start, end - start + 1);
                    break;
                }
            }
        }
        return kept;
    }

    // A screen manager that notes in the device's record which display it
    // sets up; installed for its life.
    struct RecordingScreenManager : ScreenManager
    {
        RecordingScreenManager() : previous(ExchangeScreenManager(this)) {}
        ~RecordingScreenManager() override { ExchangeScreenManager(previous); }

        bool SetResolutionImmediate(int, int, FullscreenMode, int) override { return true; }
        void SetupDisplay(int displayIndex) override { gDevice->Record("setup display " + std::to_string(displayIndex)); }
        int GetWidth() const override { return 1024; }
        int GetHeight() const override { return 768; }

        ScreenManager* previous;
    };

    // In a child: the real screen manager takes its stereo choice from the
    // VR device, then one frame is drawn; what reached the device is printed.
    void StereoFromTheVRDevice(const std::string&)
    {
        // The screen manager's own console lines stay out of the output.
        ScopedConsoleTextRecorder console;
        InitializeSDL();
        REGISTER_PLAYERLOOP_EVENT(UIEvents, CanvasManagerRenderOverlays, CanvasOverlays);
        REGISTER_PLAYERLOOP_EVENT(UIEvents, IMGUIRenderOverlays, GUIOverlays);
        for (const bool stereo : { true, false })
        {
            VRTesting::ScopedTestVRDevice vr;
            vr.stereoscopicBackbuffer = stereo;
            InitScreenManager();
            static_cast<ScreenManagerLinux&>(GetScreenManager()).Initialize(false, 640, 480, false, 0, -1, false);
            RecordingGfxDevice device(kGfxRendererOpenGLCore);
            gDevice = &device;
            OzmarDisplayManager_Initialize();
            PlayerRender(false);
            ReportLine("stereoscopic %d", int(GetScreenManager().IsStereoscopic()));
            ReportLine("%s", CallsStartingWith(device.GetCalls(), { "canvas overlays", "gui overlays", "left eye", "right eye" }).c_str());
            gDevice = nullptr;
            ReleaseScreenManager();
        }
    }

    struct RenderingFixture : PlayerFrameFixture
    {
        RenderingFixture()
            : device(kGfxRendererOpenGLCore)
        {
            // The table start-up fills: the primary display only.
            OzmarDisplayManager_Initialize();
            gDevice = &device;
            REGISTER_PLAYERLOOP_EVENT(UIEvents, CanvasManagerRenderOverlays, CanvasOverlays);
            REGISTER_PLAYERLOOP_EVENT(UIEvents, IMGUIRenderOverlays, GUIOverlays);
        }
        ~RenderingFixture() { gDevice = nullptr; }

        int CountCalls(const std::string& call) const
        {
            const std::string calls = "\n" + device.GetCalls();
            int count = 0;
            for (size_t at = calls.find("\n" + call + "\n"); at != std::string::npos; at = calls.find("\n" + call + "\n", at + 1))
                ++count;
            return count;
        }

        RecordingGfxDevice device;
    };
}

UNIT_TEST_SUITE(PlayerRendering)
{
    TEST_FIXTURE(RenderingFixture, PlayerRender_DrawsTheDisplayThenItsOverlays_PresentsWhenAsked_AndMarksTheFrameUntilPresented)
    {
        device.SetSRGBWrite(true);
        device.ClearCalls();
        PlayerRender(false);
        CHECK(HasFrameToPresent());
        CHECK_EQUAL("srgb write off\n"
                    "render target screen screen\n"
                    "begin frame\n"
                    "display 0\n"
                    "canvas overlays 0\n"
                    "srgb write off\n"
                    "gui overlays 0\n"
                    "srgb write off\n"
                    "end graphics jobs 0\n"
                    "render target screen screen\n",
            device.GetCalls());
        CHECK_EQUAL("offscreen;cameras 0;", renderManager.calls);

        // Inside the frame already: no second begin; presenting ends it.
        device.ClearCalls();
        PlayerRender(true);
        CHECK_EQUAL(0, CountCalls("begin frame"));
        CHECK_EQUAL(1, CountCalls("end frame"));
        CHECK_EQUAL(1, CountCalls("invert projection off"));
        CHECK_EQUAL(1, CountCalls("present -1"));
        CHECK(!HasFrameToPresent());
        CHECK(!device.IsInsideFrame());
    }

    TEST_FIXTURE(RenderingFixture, PresentMode0_PresentsTheFirstFrameAfterDrawing_LaterFramesAtTheNextFramesPresentBeforeUpdate)
    {
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        device.SetPresentMode(kGfxDevicePresentBeforeUpdate);
        Frame();
        if (!ListenAll({ "EarlyUpdate.PresentBeforeUpdate", "PostLateUpdate.PresentAfterDraw", "Device.Present" }))
            return;
        // The frame the listeners missed was the first: presented after drawing.
        CHECK_EQUAL(1, device.GetPresentCount());
        CHECK(!IsFirstFrame());

        Frame();
        Frame();
        StopListening();
        const std::vector<std::string> expected = {
            "+EarlyUpdate.PresentBeforeUpdate", "-EarlyUpdate.PresentBeforeUpdate", // frame 1 presented already
            "+PostLateUpdate.PresentAfterDraw", "-PostLateUpdate.PresentAfterDraw", // frame 2 waits
            "+EarlyUpdate.PresentBeforeUpdate", "+Device.Present", "-Device.Present", "-EarlyUpdate.PresentBeforeUpdate",
            "+PostLateUpdate.PresentAfterDraw", "-PostLateUpdate.PresentAfterDraw",
        };
        CHECK(expected == gEvents);
        CHECK_EQUAL(2, device.GetPresentCount());
        CHECK(HasFrameToPresent());
    }

    TEST_FIXTURE(RenderingFixture, PresentMode1_PresentsEveryFrameRightAfterDrawing)
    {
        for (int frame = 1; frame <= 3; ++frame)
        {
            device.ClearCalls();
            Frame();
            CHECK_EQUAL(frame, device.GetPresentCount());
            const std::string calls = device.GetCalls();
            CHECK(calls.find("end frame\ninvert projection off\npresent -1\n") != std::string::npos);
            CHECK(!HasFrameToPresent());
        }
    }

    TEST_FIXTURE(RenderingFixture, LostDevice_SkipsTheFrameWithTheMessage_AndTheNextFrameTriesAgain)
    {
        struct Case
        {
            int failedHandlings;
            bool handlingReportsSuccess;
            int skippedFrames;
        };
        // The first is restored by its second handling; the others stay lost
        // until the test restores them. The last: a handling that reports
        // success while the device stays lost is tried once per frame, never
        // in a loop.
        const Case cases[] = { { 2, false, 1 }, { -1, false, 2 }, { -1, true, 3 } };
        for (const Case& c : cases)
        {
            device.LoseDevice(c.failedHandlings, c.handlingReportsSuccess);
            ScopedLogEntryCapture console;
            for (int frame = 1; frame <= c.skippedFrames; ++frame)
            {
                device.ClearCalls();
                renderManager.calls.clear();
                Frame();
                CHECK_EQUAL(frame, console.Count(kDeviceLostMessage));
                CHECK_EQUAL(1, CountCalls("handle invalid state"));
                CHECK_EQUAL(0, CountCalls("display 0"));
                CHECK_EQUAL("renderers;", renderManager.calls);
            }
            if (c.failedHandlings < 0)
                device.LoseDevice(0);
            device.ClearCalls();
            renderManager.calls.clear();
            Frame();
            CHECK_EQUAL(c.skippedFrames, console.Count(kDeviceLostMessage));
            CHECK_EQUAL(1, CountCalls("display 0"));
            CHECK_EQUAL("renderers;offscreen;cameras 0;", renderManager.calls);
        }
    }

    TEST_FIXTURE(RenderingFixture, BatchMode_NeitherRendersNorPresents_AndRunsTheBatchModeUpdateOncePerFrame)
    {
        SetIsBatchmode(true);
        SetHasFrameToPresent(true);
        device.SetPresentMode(kGfxDevicePresentBeforeUpdate);
        device.ClearCalls();
        Frame();
        Frame();
        CHECK_EQUAL("renderers;batch;renderers;batch;", renderManager.calls);
        CHECK_EQUAL(0, device.GetPresentCount());
        CHECK_EQUAL(0, CountCalls("begin frame"));
        CHECK_EQUAL(0, CountCalls("display 0"));
        CHECK(IsFirstFrame());

        SetIsBatchmode(false);
        renderManager.calls.clear();
        Frame();
        CHECK_EQUAL("renderers;offscreen;cameras 0;", renderManager.calls);
    }

    TEST_FIXTURE(RenderingFixture, PlayerRender_ThreeDisplaysSecondInactive_RendersDisplays0And2Only)
    {
        SetNativeDisplaySource(&kThreeDisplays);
        OzmarDisplayManager_Initialize();
        SetNativeDisplaySource(nullptr);
        // What activating display 2 leaves in its record; activation itself
        // needs the main window.
        OzmarDisplayManager_GetDisplayDeviceAt(2)->active = true;
        device.ClearCalls();
        PlayerRender(false);
        OzmarDisplayManager_Initialize();

        CHECK_EQUAL("offscreen;cameras 0;cameras 2;", renderManager.calls);
        for (int display = 0; display < 3; ++display)
        {
            const int expected = display == 1 ? 0 : 1;
            CHECK_EQUAL(expected, CountCalls("display " + std::to_string(display)));
            CHECK_EQUAL(expected, CountCalls("canvas overlays " + std::to_string(display)));
            CHECK_EQUAL(expected, CountCalls("gui overlays " + std::to_string(display)));
        }
    }

    TEST_FIXTURE(RenderingFixture, PlayerRender_WithAScreenManager_SetsUpEachDrawnDisplay_AndDisplay0AgainAtTheEnd)
    {
        RecordingScreenManager screen;
        SetNativeDisplaySource(&kThreeDisplays);
        OzmarDisplayManager_Initialize();
        SetNativeDisplaySource(nullptr);
        OzmarDisplayManager_GetDisplayDeviceAt(2)->active = true;
        device.ClearCalls();
        PlayerRender(true);
        OzmarDisplayManager_Initialize();

        CHECK_EQUAL("setup display 0\n"
                    "display 0\n"
                    "setup display 2\n"
                    "display 2\n"
                    "present -1\n"
                    "setup display 0\n",
            CallsStartingWith(device.GetCalls(), { "setup display", "display", "present" }));
    }

    TEST(PlayerRender_StereoscopicScreenFromTheVRDevice_DrawsTheOverlaysForTheRightEyeThenTheLeft)
    {
#if defined(ENGINE_THREAD_SANITIZER)
        // The scenario's child starts SDL's threads after a fork of this
        // multi-threaded process, which the thread sanitizer refuses; the
        // address-sanitizer run covers it.
        printf("skipped under the thread sanitizer: no threads after a fork\n");
        return;
#endif
        CHECK_SCENARIO("stereoscopic 1\n"
                       "canvas overlays 0\n"
                       "gui overlays 0\n"
                       "right eye\n"
                       "gui overlays 0\n"
                       "left eye\n"
                       "\n"
                       "stereoscopic 0\n"
                       "canvas overlays 0\n"
                       "gui overlays 0\n"
                       "\n",
            RunSDLScenario(&StereoFromTheVRDevice));
    }

    TEST_FIXTURE(RenderingFixture, PresentFrame_VRDeviceThatShowsFramesItself_PresentsNothingToTheMainScreen_AndTheFrameStaysUnpresented)
    {
        VRTesting::ScopedTestVRDevice vr;
        vr.skipPresentToMainScreen = true;
        device.ClearCalls();
        PlayerRender(true);
        CHECK_EQUAL(1, CountCalls("end frame"));
        CHECK_EQUAL(0, device.GetPresentCount());
        CHECK_EQUAL(0, CountCalls("invert projection off"));
        CHECK(HasFrameToPresent());

        // Once the device leaves the main screen its frames again, the
        // waiting frame goes out.
        vr.skipPresentToMainScreen = false;
        PresentFrame();
        CHECK_EQUAL(1, device.GetPresentCount());
        CHECK(!HasFrameToPresent());
    }
}

#include "Runtime/Misc/PlayerRendering.h"

#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Testing/Testing.h"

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
}

#include "PlatformDependent/Linux/NativeDisplays.h"

#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    void ReportEveryDisplay()
    {
        const int count = GetNumberOfNativeDisplays();
        ReportLine("displays %d", count);
        for (int index = 0; index <= count; ++index)
        {
            RectT<int> bounds(-1, -1, -1, -1);
            const int result = GetNativeDisplayBounds(index, &bounds);
            int w = -1, h = -1, rate = -1, x = -1, y = -1;
            const bool resolution = GetNativeDisplayResolution(index, &w, &h, &rate);
            const bool offset = GetDisplayOffset(index, &x, &y);
            const char* name = GetNativeDisplayName(index);
            ReportLine("%d: %s bounds %d %d,%d %dx%d mode %d %dx%d@%d offset %d %d,%d", index, name ? name : "<none>",
                result == 0 ? 0 : 1, bounds.x, bounds.y, bounds.width, bounds.height, resolution ? 1 : 0, w, h, rate, offset ? 1 : 0, x, y);
        }
    }

    void ReportSDLDisplays(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        ReportEveryDisplay();
        void* window = CreateNativeWindow("display", 32, 32);
        ReportLine("window on %d", GetNativeDisplayIndexForWindow(window));
        DestroyWindow(window);
        SDL_Quit();
    }

    const char* const kFakeNames[] = { "left", "right" };
    int FakeCount() { return 2; }
    int FakeBounds(int index, int* x, int* y, int* width, int* height)
    {
        if (index < 0 || index > 1)
            return -1;
        *x = index * 1920;
        *y = 0;
        *width = index ? 1280 : 1920;
        *height = index ? 1024 : 1080;
        return 0;
    }
    const char* FakeName(int index) { return index >= 0 && index < 2 ? kFakeNames[index] : nullptr; }
    int FakeMode(int index, int* width, int* height, int* rate)
    {
        int x, y;
        if (FakeBounds(index, &x, &y, width, height) != 0)
            return -1;
        *rate = 60 - index * 10;
        return 0;
    }
    int FakeDisplayForWindow(void*) { return 1; }
    const NativeDisplaySource kFake = { &FakeCount, &FakeBounds, &FakeName, &FakeMode, &FakeDisplayForWindow };
}

INTEGRATION_TEST_SUITE(NativeDisplays)
{
    TEST(OffscreenDriver_ReportsOneDisplay)
    {
        CHECK_EQUAL(
            "displays 1\n"
            "0: 0 bounds 0 0,0 1024x768 mode 1 1024x768@0 offset 1 0,0\n"
            "1: <none> bounds 1 -1,-1 -1x-1 mode 0 -1x-1@-1 offset 0 -1,-1\n"
            "window on 0\n",
            RunSDLScenario(&ReportSDLDisplays));
    }

    TEST(ReplacedSource_AnswersEveryQuery)
    {
        SetNativeDisplaySource(&kFake);
        CHECK_EQUAL(2, GetNumberOfNativeDisplays());
        RectT<int> bounds(0, 0, 0, 0);
        CHECK_EQUAL(0, GetNativeDisplayBounds(1, &bounds));
        CHECK_EQUAL(1920, bounds.x);
        CHECK_EQUAL(1280, bounds.width);
        int w = 0, h = 0, rate = 0;
        CHECK(GetNativeDisplayResolution(1, &w, &h, &rate));
        CHECK_EQUAL(50, rate);
        CHECK(!GetNativeDisplayResolution(2, &w, &h, &rate));
        CHECK_EQUAL(50, rate);
        int x = 7, y = 7;
        CHECK(GetDisplayOffset(1, &x, &y));
        CHECK_EQUAL(1920, x);
        CHECK_EQUAL(std::string("right"), GetNativeDisplayName(1));
        CHECK_EQUAL(1, GetNativeDisplayIndexForWindow(nullptr));
        SetNativeDisplaySource(nullptr);
    }
}

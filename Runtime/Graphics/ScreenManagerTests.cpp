#include "Runtime/Graphics/ScreenManager.h"

#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    // Records what the common part asks of its platform.
    class RecordingScreenManager : public ScreenManager
    {
    public:
        bool SetResolutionImmediate(int width, int height, FullscreenMode mode, int refreshRate) override
        {
            calls += "resolution " + std::to_string(width) + "x" + std::to_string(height) + " mode " + std::to_string(mode) +
                " at " + std::to_string(refreshRate) + ";";
            return true;
        }
        int GetWidth() const override { return 320; }
        int GetHeight() const override { return 200; }
        void SetLockCursorInternal(CursorLockMode mode) override { calls += "lock " + std::to_string(mode) + ";"; }

        std::string calls;
    };
}

UNIT_TEST_SUITE(ScreenManager)
{
    TEST(FindClosestResolution_SmallestSumOfDifferences_FirstOnTies)
    {
        struct Case
        {
            int width;
            int height;
            int expected;
        };
        const Case cases[] = {
            { 800, 600, 1 }, // exact
            { 1000, 700, 2 }, // 24 + 68 beats 200 + 100
            { 720, 540, 0 }, // 80 + 60 from both 640 x 480 and 800 x 600: the first
            { 0, 0, 0 },
        };
        dynamic_array<Resolution> list(kMemTempAlloc);
        const int sizes[][2] = { { 640, 480 }, { 800, 600 }, { 1024, 768 } };
        for (const auto& size : sizes)
        {
            Resolution entry;
            entry.width = size[0];
            entry.height = size[1];
            list.push_back(entry);
        }
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, ScreenManager::FindClosestResolution(list, c.width, c.height));
        dynamic_array<Resolution> empty(kMemTempAlloc);
        CHECK_EQUAL(-1, ScreenManager::FindClosestResolution(empty, 1, 1));
    }

    TEST(SetRequestedResolution_FillsWhatWasNotRequested_ThenClears)
    {
        RecordingScreenManager screen;
        CHECK(!screen.SetRequestedResolution());
        screen.RequestResolution(-1, 480, kFullscreenModeNotSet, -1);
        CHECK(screen.SetRequestedResolution());
        CHECK_EQUAL("resolution 320x480 mode -1 at 0;", screen.calls);
        CHECK(!screen.SetRequestedResolution());
    }

    TEST(CursorLock_IsAppliedOnlyWhileNoReasonDisallowsIt)
    {
        RecordingScreenManager screen;
        screen.SetLockCursor(kCursorLockLocked);
        screen.SetAllowCursorLock(false, kCursorLockDisallowFocus);
        screen.SetAllowCursorLock(false, kCursorLockDisallowPauseOrQuit);
        screen.SetAllowCursorLock(true, kCursorLockDisallowFocus);
        CHECK(!screen.GetAllowCursorLock());
        screen.SetAllowCursorLock(true, kCursorLockDisallowPauseOrQuit);
        CHECK_EQUAL("lock 1;lock 0;lock 1;", screen.calls);
        CHECK_EQUAL(int(kCursorLockLocked), int(screen.GetCommittedCursorLock()));
    }

    TEST(IsFullscreenMode_CountsNotSetAndTheThreeFullscreenModes)
    {
        const int modes[] = { -2, -1, 0, 1, 2, 3, 4 };
        const bool expected[] = { false, true, true, true, true, false, false };
        for (size_t i = 0; i < sizeof(modes) / sizeof(modes[0]); ++i)
            CHECK_EQUAL(expected[i], IsFullscreenMode(modes[i]));
    }
}

#include "PlatformDependent/LinuxStandalone/PlayerMainLoop.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    int gQuitCallbacks = 0;
    void CountQuit()
    {
        ++gQuitCallbacks;
    }
}

UNIT_TEST_SUITE(PlayerMainLoop)
{
    // A quit requested before the loop (by a script of the first scene, or
    // the interrupt signal during start-up) ends it at the first pass with
    // the request's code, and the quit clean-up never runs.
    TEST(QuitRequestedDuringStartUp_EndsAtTheFirstPass_WithItsCode_WithoutTheCleanUp)
    {
        gQuitCallbacks = 0;
        GlobalCallbacks::Get().playerQuit.Register(&CountQuit);
        const PlayerPause pauseBefore = GetPlayerPause();
        GetInputManager().RequestQuit(7);

        PlayerMainLoop loop(true);
        loop.SetInitialized(true);
        CHECK(!loop.RunPass());
        CHECK(loop.IsAlreadyClosing());
        CHECK_EQUAL(7, loop.GetExitCode());
        // The clean-up would have stopped frames and paused the player.
        CHECK(loop.IsInitialized());
        CHECK_EQUAL(int(pauseBefore), int(GetPlayerPause()));
        CHECK_EQUAL(0, gQuitCallbacks);
        CHECK_EQUAL(7, PlayerMainLoop(true).Run());

        GetInputManager().CancelQuit();
        GlobalCallbacks::Get().playerQuit.Unregister(&CountQuit);
    }
}

#include "PlatformDependent/LinuxStandalone/PlayerMainLoop.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
    // The first scene's load as the splash phase sees it: done once it may
    // activate.
    class HeldSceneLoad : public AsyncOperation
    {
    public:
        HeldSceneLoad() : AsyncOperation(kMemDefault) {}
        bool IsDone() const override { return m_Allowed; }
        float GetProgress() const override { return m_Allowed ? 1.0f : 0.9f; }
        bool GetAllowSceneActivation() const override { return m_Allowed; }
        void SetAllowSceneActivation(bool allow) override { m_Allowed = allow; }

    private:
        bool m_Allowed = false;
    };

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

    // This build's splash shows nothing and is faded and finished at once:
    // the first pass activates the scene, releases the load and ends the
    // phase, and runs no frame (a frame would copy the loop's batch mode).
    TEST(SplashPhase_FirstPass_ActivatesTheHeldSceneAndReleasesIt_EndsThePhase_WithoutAFrame)
    {
        const bool batchModeBefore = IsBatchmode();
        SetIsBatchmode(true);
        HeldSceneLoad* const load = OZMAR_NEW(HeldSceneLoad, kMemDefault)();
        load->AddRef(); // the test's own, to look at it afterwards
        {
            PlayerMainLoop loop(false);
            loop.SetInitialized(true);
            loop.BeginSplashPhase(load);
            CHECK(loop.IsShowingSplashScreen());
            CHECK(!load->GetAllowSceneActivation());
            CHECK(loop.RunPass());
            CHECK(load->GetAllowSceneActivation());
            CHECK_EQUAL(1, load->GetRefCount());
            CHECK(!loop.IsShowingSplashScreen());
            CHECK(IsBatchmode());
            GetInputManager().RequestQuit(4);
            CHECK(!loop.RunPass());
            CHECK_EQUAL(4, loop.GetExitCode());
            GetInputManager().CancelQuit();
        }
        load->Release();
        // The splash pass made the preload manager; the player's clean-up
        // would release it.
        ReleasePreloadManager();
        SetIsBatchmode(batchModeBefore);
    }

    // A quit during start-up ends the loop before the splash phase's first
    // pass; the loop lets go of the load it still holds.
    TEST(SplashPhase_QuitRequestedDuringStartUp_EndsWithoutActivating_ReleasesTheLoad)
    {
        HeldSceneLoad* const load = OZMAR_NEW(HeldSceneLoad, kMemDefault)();
        load->AddRef();
        GetInputManager().RequestQuit(2);
        {
            PlayerMainLoop loop(true);
            loop.SetInitialized(true);
            loop.BeginSplashPhase(load);
            CHECK_EQUAL(2, loop.Run());
            CHECK(!load->GetAllowSceneActivation());
            CHECK_EQUAL(2, load->GetRefCount());
        }
        CHECK_EQUAL(1, load->GetRefCount());
        GetInputManager().CancelQuit();
        load->Release();
    }
}

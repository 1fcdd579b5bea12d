// Starting the first scene through the real loading thread: what an earlier
// start kept is let go, time starts again from zero, the asynchronous start
// hands out the operation and the immediate one loads at once.

#include "Runtime/Misc/PlayerFirstScene.h"

#include "Modules/VR/VRTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <memory>
#include <string>

namespace
{
    using namespace SceneLoadTesting;

    // Counts the worlds a scene asks for.
    struct WorldCountingPhysics : IPhysics
    {
        WorldCountingPhysics() : previous(GetIPhysics()) { SetIPhysics(this); }
        ~WorldCountingPhysics() override { SetIPhysics(previous); }
        int CreatePhysicsScene() override { return 100 + created++; }

        IPhysics* previous;
        int created = 0;
    };

    std::string gActiveSceneAtPreAwake;

    void SeeActiveSceneAtPreAwake()
    {
        const OzmarScene* const scene = GetSceneManager().GetActiveScene();
        if (scene == nullptr)
            gActiveSceneAtPreAwake = "none";
        else
            gActiveSceneAtPreAwake = std::string(scene->GetRootCount() == 0 ? "an empty scene" : "a scene with roots") +
                (scene->GetBuildIndex() < 0 ? " outside the build" : " of the build");
    }

    // The scene listed at build index 0, a time manager in its slot, and a
    // root an earlier start kept in "DontDestroyOnLoad".
    struct FirstSceneFixture : BuildSettingsFixture, TimeManagerTesting::TimeManagerFixture
    {
        FirstSceneFixture() : previousTime(GetManagerPtrFromContext(ManagerContext::kTimeManager))
        {
            SetManagerPtrInContext(ManagerContext::kTimeManager, timeManager);
            kept = CreateGameObject(core::string("Kept"), "Transform", nullptr);
            scenes.DontDestroyOnLoad(*kept);
            // Time that ran before the start.
            RunFirstTwoUpdates();
            UpdateAfter(5.0);
        }
        ~FirstSceneFixture() { SetManagerPtrInContext(ManagerContext::kTimeManager, previousTime); }

        Object* previousTime;
        GameObject* kept;
    };
}

UNIT_TEST_SUITE(PlayerFirstScene)
{
    TEST_FIXTURE(FirstSceneFixture, AsynchronousStart_EmptiesTheKeptScene_ResetsTime_AndReturnsTheFirstSceneOperation)
    {
        CHECK(timeManager->GetCurTime() > 0.0);
        WorldCountingPhysics physics;
        AsyncOperation* operation = PlayerStartFirstScene(true);
        // Local physics mode none: the scene shares the default world.
        CHECK_EQUAL(0, physics.created);
        CHECK(operation != nullptr);
        CHECK_EQUAL(0u, scenes.GetDontDestroyOnLoadScene().GetRootCount());
        CHECK_EQUAL(0.0, timeManager->GetCurTime());
        if (operation == nullptr)
            return;
        LoadSceneOperation& load = static_cast<LoadSceneOperation&>(*operation);
        CHECK_EQUAL(kSceneLoadFirstScene, load.GetLoadingMode());
        CHECK_EQUAL(0, load.GetScene().GetBuildIndex());
        CHECK(!load.MustCompleteNextFrame());
        preload.WaitForAllAsyncOperationsToComplete();
        CHECK(operation->IsDone());
        CHECK((RootNames(load.GetScene()) == std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
        operation->Release();
    }

    TEST_FIXTURE(FirstSceneFixture, ImmediateStart_LoadsTheSceneAtOnce_AndReturnsNull)
    {
        CHECK(PlayerStartFirstScene(false) == nullptr);
        CHECK_EQUAL(0u, scenes.GetDontDestroyOnLoadScene().GetRootCount());
        OzmarScene* scene = scenes.FindSceneByBuildIndex(0);
        CHECK(scene != nullptr && scene->IsLoaded());
        if (scene != nullptr)
            CHECK((RootNames(*scene) == std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
        CHECK(scenes.GetActiveScene() == scene);
    }

    TEST_FIXTURE(FirstSceneFixture, LoadFirstScene_MakesABootstrapSceneActive_RunsThePreAwakeCallbacks_AndAVRSplashScreenTakesOver)
    {
        const struct
        {
            const char* name;
            bool vrDevice;
            bool showsVRSplashScreen;
            bool startsTheScene;
        } cases[] = {
            { "no VR device", false, false, true },
            { "a VR device without its splash screen", true, false, true },
            { "a VR device that shows its splash screen", true, true, false },
        };
        for (const auto& test : cases)
        {
            const std::string name = std::string(test.name) + ": ";
            if (scenes.GetDontDestroyOnLoadScene().GetRootCount() == 0)
                scenes.DontDestroyOnLoad(*CreateGameObject(core::string("Kept"), "Transform", nullptr));
            RunFirstTwoUpdates();
            UpdateAfter(1.0);
            std::unique_ptr<VRTesting::ScopedTestVRDevice> vr(test.vrDevice ? new VRTesting::ScopedTestVRDevice() : nullptr);
            if (vr)
                vr->showsVRSplashScreen = test.showsVRSplashScreen;
            gActiveSceneAtPreAwake.clear();
            GlobalCallbacks::Get().playerLoadFirstScenePreAwake.Register(&SeeActiveSceneAtPreAwake);
            AsyncOperation* const operation = PlayerLoadFirstScene(true);
            GlobalCallbacks::Get().playerLoadFirstScenePreAwake.Unregister(&SeeActiveSceneAtPreAwake);

            CHECK_EQUAL(name + "active at pre-awake: an empty scene outside the build", name + "active at pre-awake: " + gActiveSceneAtPreAwake);
            CHECK_EQUAL(name + (test.startsTheScene ? "operation" : "null"), name + (operation != nullptr ? "operation" : "null"));
            CHECK_EQUAL(name + (test.startsTheScene ? "kept roots 0" : "kept roots 1"),
                name + "kept roots " + std::to_string(scenes.GetDontDestroyOnLoadScene().GetRootCount()));
            CHECK_EQUAL(name + (test.startsTheScene ? "time reset" : "time running"), name + (timeManager->GetCurTime() == 0.0 ? "time reset" : "time running"));
            if (vr)
                CHECK_EQUAL(name + (test.showsVRSplashScreen ? "1" : "0"), name + std::to_string(vr->vrSplashScreensCreated));
            if (operation != nullptr)
            {
                preload.WaitForAllAsyncOperationsToComplete();
                operation->Release();
            }
        }
        // Engine memory is counted per run: the text gives its storage back.
        std::string().swap(gActiveSceneAtPreAwake);
    }

    TEST(SceneLoadingLoop_SleepsTenMilliseconds)
    {
        const double start = GetTimeSinceStartup();
        SceneLoadingLoop();
        CHECK(GetTimeSinceStartup() - start >= 0.0095);
    }
}

// Starting the first scene through the real loading thread: what an earlier
// start kept is let go, time starts again from zero, the asynchronous start
// hands out the operation and the immediate one loads at once.

#include "Runtime/Misc/PlayerFirstScene.h"

#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    using namespace SceneLoadTesting;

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
        AsyncOperation* operation = PlayerStartFirstScene(true);
        CHECK(operation != nullptr);
        CHECK_EQUAL(0u, scenes.GetDontDestroyOnLoadScene().GetRootCount());
        CHECK_EQUAL(0.0, timeManager->GetCurTime());
        if (operation == nullptr)
            return;
        LoadSceneOperation& load = static_cast<LoadSceneOperation&>(*operation);
        CHECK_EQUAL(kSceneLoadFirstScene, load.GetLoadingMode());
        CHECK_EQUAL(0, load.GetScene().GetBuildIndex());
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

    TEST(SceneLoadingLoop_SleepsTenMilliseconds)
    {
        const double start = GetTimeSinceStartup();
        SceneLoadingLoop();
        CHECK(GetTimeSinceStartup() - start >= 0.0095);
    }
}

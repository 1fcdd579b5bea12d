// Scene loads through the real loading thread from data folders the
// data-folder builder writes: a level file with game objects and
// transforms (and a global manager that must not load) and a shared-assets
// file whose object 1 is the preload list. Progress and activation,
// activation by mode, the kept objects of single-mode loads, the collection
// queued behind them, unloads as operations and the refused requests.

#include "Runtime/SceneManager/LoadSceneOperation.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/SceneManager/UnloadSceneOperation.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace LoadSceneTestTypes
{
    // Counts the "OnLevelWasLoaded" it gets and keeps the last argument.
    class LevelLoadedReceiver : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(LevelLoadedReceiver, Ozmar::Component)
    public:
        LevelLoadedReceiver(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        static int& Count()
        {
            static int count = 0;
            return count;
        }
        static int& LastIndex()
        {
            static int index = 0;
            return index;
        }
        static void OnLevelWasLoaded(void*, int, MessageData& data)
        {
            ++Count();
            LastIndex() = data.GetData<int>();
        }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<LevelLoadedReceiver>(), kLevelWasLoaded, &OnLevelWasLoaded, TypeOf<int>());
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(LoadSceneTestTypes::LevelLoadedReceiver, "LoadSceneTestTypes", "LevelLoadedReceiver", 990582, kTypeFlagNone,
    &LoadSceneTestTypes::LevelLoadedReceiver::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace LoadSceneTestTypes;
    using namespace SceneLoadTesting;

    void RegisterLoadSceneTestTypes()
    {
        RegisterOzmarClass<LevelLoadedReceiver>("Core");
    }

    StaticClassRegistration gLoadSceneTestTypes(&RegisterLoadSceneTestTypes);

    // A root in the "DontDestroyOnLoad" scene that hears "OnLevelWasLoaded".
    GameObject* MakeKeptReceiver(RuntimeSceneManager& scenes, const char* name)
    {
        GameObject* gameObject = CreateGameObject(core::string(name), "Transform", nullptr);
        Object* receiver = Object::Produce(TypeOf<Object>(), TypeOf<LevelLoadedReceiver>(), 0, kMemBaseObject, kObjectCreationDefault);
        receiver->Reset();
        gameObject->AddComponentInternal(static_cast<Ozmar::Component*>(receiver));
        scenes.DontDestroyOnLoad(*gameObject);
        return gameObject;
    }
}

UNIT_TEST_SUITE(LoadSceneOperation)
{
    TEST_FIXTURE(SceneLoadFixture, AsyncLoad_HoldsAtNineTenthsUntilActivationIsAllowed_ThenActivatesWithTheRootsInFileOrder)
    {
        const size_t timeManagers = CountOf(TypeOf<TimeManager>());
        LoadSceneOperation* op = Load(kSceneLoadSingle, false);
        OzmarScene& scene = op->GetScene();
        CHECK_EQUAL("Loading " + std::string(levelPath.c_str()), std::string(op->GetDebugName()));
        CHECK_EQUAL(OzmarScene::kSceneLoading, scene.GetLoadingState());
        CHECK_EQUAL("Main", scene.GetName());
        CHECK(!scenes.SetActiveScene(&scene));

        StepUntilPerformed(*op);
        CHECK_EQUAL(PreloadManagerOperation::kPreloadPerformed, op->GetStatus());
        for (int i = 0; i < 5; ++i)
        {
            CHECK(!preload.UpdatePreloadingSingleStep(kPreloadNone, 1000));
            CHECK_EQUAL(0.9f, op->GetProgress());
            CHECK(!op->IsDone());
        }
        CHECK_EQUAL(OzmarScene::kSceneLoading, scene.GetLoadingState());
        CHECK_EQUAL(0u, scene.GetRootCount());
        // The preload list's asset was read ahead.
        CHECK(Object::LookUpInstanceID(InstanceIDInShared(2)) != nullptr);

        op->SetAllowSceneActivation(true);
        CHECK(preload.UpdatePreloadingSingleStep(kPreloadNone, 1000));
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        CHECK_EQUAL(OzmarScene::kSceneLoaded, scene.GetLoadingState());
        CHECK(scenes.GetActiveScene() == &scene);
        CHECK((RootNames(scene) == std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
        CHECK_EQUAL(timeManagers, CountOf(TypeOf<TimeManager>()));
        CHECK_EQUAL(0u, scenes.GetWaitingForLoadingSceneCount());
        op->Release();
    }

    TEST_FIXTURE(SceneLoadFixture, OnLevelWasLoaded_IsSentForSingleModeLoadsOnly_AndOnlySingleModeQueuesTheCollection)
    {
        struct Case
        {
            SceneLoadingMode mode;
            int messages;
            bool collects;
            int inputResets; // a replacing load starts the new scene with reset input
        };
        const Case cases[] = {
            { kSceneLoadFirstScene, 0, false, 1 },
            { kSceneLoadSingle, 1, true, 1 },
            { kSceneLoadAdditive, 0, false, 0 },
        };
        MakeKeptReceiver(scenes, "Listener");
        for (const Case& c : cases)
        {
            LevelLoadedReceiver::Count() = 0;
            LevelLoadedReceiver::LastIndex() = -5;
            std::string console;
            const int resetsBefore = GetInputManager().GetInputAxesResetCount();
            {
                ScopedConsoleTextRecorder recorder;
                LoadSceneOperation* op = Load(c.mode, true);
                preload.WaitForAllAsyncOperationsToComplete();
                CHECK(op->IsDone());
                op->Release();
                console = recorder.GetText();
            }
            CHECK_EQUAL(c.messages, LevelLoadedReceiver::Count());
            CHECK_EQUAL(c.inputResets, GetInputManager().GetInputAxesResetCount() - resetsBefore);
            if (c.messages != 0)
                CHECK_EQUAL(0, LevelLoadedReceiver::LastIndex());
            CHECK_EQUAL(c.collects, console.find("unused Assets to reduce memory usage") != std::string::npos);
            CHECK_EQUAL(c.mode != kSceneLoadAdditive, console.find("UnloadTime: ") != std::string::npos);
        }
        // First scene and single mode replaced what was there; additive added one.
        CHECK_EQUAL(2, scenes.GetLoadedSceneCount());
    }

    TEST_FIXTURE(SceneLoadFixture, SingleModeLoad_KeepsTheDontDestroyOnLoadObjects_EditorOnlyOnesStaySo)
    {
        LoadSceneOperation* first = Load(kSceneLoadAdditive, true);
        preload.WaitForAllAsyncOperationsToComplete();
        OzmarScene& previous = first->GetScene();
        CHECK_EQUAL(3u, previous.GetRootCount());
        const int previousRoot = previous.GetRoots().begin()->GetData()->GetGameObject().GetInstanceID();
        first->Release();

        GameObject* kept = CreateGameObject(core::string("Kept"), "Transform", nullptr);
        GameObject* editorOnly = CreateGameObject(core::string("EditorOnly"), "Transform", nullptr);
        scenes.DontDestroyOnLoad(*kept);
        scenes.DontDestroyOnLoad(*editorOnly);
        editorOnly->SetHideFlags(Object::kEditorOnlyHideFlag);
        const int keptID = kept->GetInstanceID();
        const int keptTransformID = kept->QueryComponent<Transform>()->GetInstanceID();
        const int editorOnlyID = editorOnly->GetInstanceID();

        LoadSceneOperation* op = Load(kSceneLoadSingle, true);
        preload.WaitForAllAsyncOperationsToComplete();
        CHECK(op->IsDone());
        CHECK(Object::LookUpInstanceID(previousRoot) == nullptr);
        CHECK(Object::LookUpInstanceID(keptID) == kept);
        CHECK(Object::LookUpInstanceID(keptTransformID) != nullptr);
        CHECK(!IsEditorOnlyObject(*kept));
        CHECK(!IsEditorOnlyObject(*kept->QueryComponent<Transform>()));
        CHECK(Object::LookUpInstanceID(editorOnlyID) == editorOnly);
        CHECK(IsEditorOnlyObject(*editorOnly));
        CHECK_EQUAL(2u, scenes.GetDontDestroyOnLoadScene().GetRootCount());
        CHECK_EQUAL(1, scenes.GetLoadedSceneCount());
        CHECK(scenes.GetActiveScene() == &op->GetScene());
        op->Release();
    }

    TEST_FIXTURE(SceneLoadFixture, UnloadSceneAsync_UnloadsTheSceneInQueueOrder_AGoneSceneCompletesWithoutEffect)
    {
        LoadSceneOperation* a = Load(kSceneLoadAdditive, true);
        LoadSceneOperation* b = Load(kSceneLoadAdditive, true);
        preload.WaitForAllAsyncOperationsToComplete();
        OzmarScene& sceneB = b->GetScene();
        const int root = sceneB.GetRoots().begin()->GetData()->GetGameObject().GetInstanceID();
        CHECK_EQUAL(2, scenes.GetLoadedSceneCount());

        UnloadSceneOperation* unload = scenes.UnloadSceneAsync(sceneB, kUnloadAllEmbeddedSceneObjects);
        CHECK(unload != nullptr);
        CHECK_EQUAL("Unloading Assets/Levels/Main.ozmar", std::string(unload->GetDebugName()));
        CHECK_EQUAL(OzmarScene::kSceneUnloading, sceneB.GetLoadingState());
        // Neither a second unload nor a merge target while it unloads.
        CHECK(scenes.UnloadSceneAsync(sceneB, kUnloadSceneOptionsNone) == nullptr);
        preload.WaitForAllAsyncOperationsToComplete();
        CHECK(unload->IsDone());
        CHECK_EQUAL(0, unload->GetSceneHandle());
        CHECK(Object::LookUpInstanceID(root) == nullptr);
        CHECK_EQUAL(1, scenes.GetLoadedSceneCount());
        unload->Release();

        UnloadSceneOperation gone(kMemDefault, 123456, kUnloadSceneOptionsNone, core::string("Unloading nothing"));
        gone.IntegrateMainThread();
        CHECK_EQUAL(1.0f, gone.GetProgress());
        CHECK_EQUAL(1, scenes.GetLoadedSceneCount());
        a->Release();
        b->Release();
    }

    TEST_FIXTURE(SceneLoadFixture, ScenesOutsideTheBuild_AreRefusedWithTheirErrors_AndNothingIsCreated)
    {
        const size_t listed = scenes.GetSceneList().size();
        LoadSceneParameters parameters;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Scene with build index: 0 couldn't be loaded because it has not been added to the build settings.\n"
            "To add a scene to the build settings use the menu File->Build Settings...");
        CHECK(scenes.LoadSceneAsyncByNameOrBuildIndex(core::string(), 0, parameters, false) == nullptr);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1");
        CHECK(scenes.LoadSceneAsyncByNameOrBuildIndex(core::string(), -1, parameters, false) == nullptr);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
            "To add a scene to the build settings use the menu File->Build Settings...");
        CHECK(scenes.LoadSceneAsyncByNameOrBuildIndex(core::string("Nowhere"), -1, parameters, false) == nullptr);
        CHECK_EQUAL(listed, scenes.GetSceneList().size());
        CHECK_EQUAL(0u, scenes.GetWaitingForLoadingSceneCount());
        CHECK(!preload.IsLoadingOrQueued());
    }

    TEST_FIXTURE(BuildSettingsFixture, ByNameOrBuildIndex_ResolvesThroughTheBuildSettings_AnIndexEqualToTheSceneCountIsRefused)
    {
        LoadSceneParameters additive;
        additive.loadSceneMode = 1;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Scene with build index: 1 couldn't be loaded because it has not been added to the build settings.\n"
            "To add a scene to the build settings use the menu File->Build Settings...");
        CHECK(scenes.LoadSceneAsyncByNameOrBuildIndex(core::string(), 1, additive, false) == nullptr);
        CHECK(scenes.GetSceneList().empty());

        SceneBuildInfo info;
        CHECK(GetSceneBuildInfo(core::string("main"), -1, info));
        CHECK_EQUAL("Assets/Levels/Main.ozmar", info.path);
        CHECK_EQUAL("level0", info.sceneFilePath);
        CHECK_EQUAL("sharedassets0.assets", info.sharedAssetsPath);
        CHECK_EQUAL(0, info.buildIndex);

        LoadSceneOperation* op = scenes.LoadSceneAsyncByNameOrBuildIndex(core::string("main"), -1, additive, false);
        CHECK(op != nullptr);
        if (op == nullptr)
            return;
        CHECK_EQUAL(kSceneLoadAdditive, op->GetLoadingMode());
        preload.WaitForAllAsyncOperationsToComplete();
        CHECK(op->IsDone());
        CHECK_EQUAL(0, op->GetScene().GetBuildIndex());
        CHECK((RootNames(op->GetScene()) == std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
        CHECK(scenes.FindSceneByName(core::string("main")) == &op->GetScene());
        op->Release();
    }
}

// The scene manager's bookkeeping on created scenes: the active scene,
// unloading, merging, the kept objects' scene, the lookups by name, the
// scene records' names, roots, per-scene managers and physics worlds.

#include "Runtime/SceneManager/SceneManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SceneManagerTestTypes
{
    // A per-scene manager class for the tests, installed in a free slot.
    class TestLevelManager : public LevelGameManager
    {
        DECLARE_OBJECT_CLASS(TestLevelManager, LevelGameManager)
    public:
        TestLevelManager(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(SceneManagerTestTypes::TestLevelManager, "SceneManagerTestTypes", "TestLevelManager", 990581, kTypeFlagNone)

namespace
{
    using namespace SceneManagerTestTypes;

    void RegisterSceneManagerTestTypes()
    {
        RegisterOzmarClass<TestLevelManager>("Core");
    }

    StaticClassRegistration gSceneManagerTestTypes(&RegisterSceneManagerTestTypes);

    std::vector<std::string> SceneRootNames(OzmarScene& scene)
    {
        std::vector<std::string> names;
        for (Transform::SceneRootNode& node : scene.GetRoots())
            names.push_back(node.GetData()->GetGameObject().GetName());
        return names;
    }

    // Scenes made by a test are unloaded and removed at the end, so the
    // process is left with no scene and none active, as it started.
    struct SceneFixture
    {
        SceneFixture() : manager(GetSceneManager()) {}
        ~SceneFixture()
        {
            DropAll();
            for (GameObject* kept : keptRoots)
                DestroyObjectHighLevel(kept);
        }

        OzmarScene* Create(const char* path = "")
        {
            OzmarScene* scene = manager.CreateScene();
            scene->SetPathAndGUID(core::string(path), OzmarGUID());
            scenes.push_back(scene);
            return scene;
        }

        // Unloaded first: its objects go, and it leaves the active slot.
        void Drop(OzmarScene* scene)
        {
            const dynamic_array<OzmarScene*>& listed = manager.GetSceneList();
            if (std::find(listed.begin(), listed.end(), scene) == listed.end())
                return;
            manager.UnloadSceneInternal(*scene, kUnloadSceneOptionsNone);
            manager.RemoveAndDeleteScene(*scene);
        }

        void DropAll()
        {
            for (size_t i = scenes.size(); i-- > 0;)
                Drop(scenes[i]);
            scenes.clear();
        }

        // A root game object with a transform in the scene.
        GameObject* MakeRoot(OzmarScene& scene, const char* name)
        {
            GameObject* gameObject = CreateGameObject(core::string(name), "Transform", nullptr);
            Transform& transform = *gameObject->QueryComponent<Transform>();
            OzmarScene::RemoveRootFromScene(transform, false);
            OzmarScene::AddRootToScene(scene, transform);
            return gameObject;
        }

        RuntimeSceneManager& manager;
        std::vector<OzmarScene*> scenes;
        std::vector<GameObject*> keptRoots;
    };

    struct ChangedSceneRecorder
    {
        ChangedSceneRecorder() { GlobalCallbacks::Get().gameObjectChangedScene.Register(&Record, this); }
        ~ChangedSceneRecorder() { GlobalCallbacks::Get().gameObjectChangedScene.Unregister(&Record, this); }
        static void Record(void* self, GameObject& gameObject, OzmarScene* oldScene)
        {
            static_cast<ChangedSceneRecorder*>(self)->calls.push_back(std::make_pair(gameObject.GetInstanceID(), oldScene));
        }
        std::vector<std::pair<int, OzmarScene*> > calls;
    };

    // A physics module that hands out worlds 100, 101, ... and whose
    // default world is 0.
    struct RecordingPhysics : public IPhysics
    {
        RecordingPhysics() : previous(GetIPhysics()), next(100) { SetIPhysics(this); }
        ~RecordingPhysics() override { SetIPhysics(previous); }
        int CreatePhysicsScene() override { return next++; }
        void DestroyPhysicsScene(int handle) override { destroyed.push_back(handle); }
        int GetDefaultPhysicsSceneHandle() override { return 0; }

        IPhysics* previous;
        int next;
        std::vector<int> destroyed;
    };

    // Installs the test manager class in a per-scene slot, the slot's own
    // class back after.
    struct LevelManagerSlotFixture : SceneFixture
    {
        static const int kSlot = ManagerContext::kRenderSettings;

        LevelManagerSlotFixture()
            : previousClass(GetManagerContext().m_ManagerClasses[kSlot])
            , previousManager(GetManagerPtrFromContext(kSlot))
        {
            GetManagerContext().m_ManagerClasses[kSlot] = TypeOf<TestLevelManager>();
        }
        ~LevelManagerSlotFixture()
        {
            DropAll();
            GetManagerContext().m_ManagerClasses[kSlot] = previousClass;
            SetManagerPtrInContext(kSlot, previousManager);
        }

        const Ozmar::Type* previousClass;
        Object* previousManager;
    };
}

UNIT_TEST_SUITE(SceneManager)
{
    TEST(SetPathAndGUID_NameIsTheLastComponentWithoutItsExtension)
    {
        OzmarScene* scene = OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneManager, core::string("DontDestroyOnLoad"), core::string(),
            OzmarGUID(), -1);
        CHECK_EQUAL("DontDestroyOnLoad", scene->GetName());
        scene->SetPathAndGUID(core::string("Assets/Levels/Main.ozmar"), OzmarGUID());
        CHECK_EQUAL("Main", scene->GetName());
        CHECK_EQUAL("Assets/Levels/Main.ozmar", scene->GetPath());
        scene->SetName(core::string("Renamed"));
        CHECK_EQUAL("Renamed", scene->GetName());
        CHECK_EQUAL(OzmarScene::kSceneNotLoaded, scene->GetLoadingState());
        CHECK_EQUAL(0x8000000000000000ULL, scene->GetSceneCullingMask());
        CHECK_EQUAL(0, scene->GetPhysicsSceneHandle());
        CHECK_EQUAL(1, scene->GetRefCount());
        scene->Release();
    }

    TEST_FIXTURE(SceneFixture, CreateScene_IsLoadedEmptyListedAndNotActive_WithAFreshNegativeHandle)
    {
        OzmarScene* a = Create();
        OzmarScene* b = Create();
        CHECK_EQUAL(OzmarScene::kSceneLoaded, a->GetLoadingState());
        CHECK_EQUAL(0u, a->GetRootCount());
        CHECK_EQUAL(-1, a->GetBuildIndex());
        CHECK(a->GetHandle() < 0 && a->GetHandle() % 2 == 0);
        CHECK(a->GetHandle() != b->GetHandle());
        CHECK(manager.GetActiveScene() == nullptr);
        CHECK_EQUAL(2, manager.GetLoadedSceneCount());
        CHECK(manager.GetScene(b->GetHandle()) == b);
        CHECK(manager.GetScene(manager.GetDontDestroyOnLoadScene().GetHandle()) == &manager.GetDontDestroyOnLoadScene());
        CHECK(manager.GetScene(12345) == nullptr);
        DropAll();
    }

    TEST_FIXTURE(SceneFixture, SetActiveScene_RefusesLoadingAndAlreadyActiveScenes)
    {
        OzmarScene* loaded = Create();
        OzmarScene* loading = Create();
        loading->SetLoadingState(OzmarScene::kSceneLoading);
        CHECK(!manager.SetActiveScene(loading));
        CHECK(manager.GetActiveScene() == nullptr);
        CHECK(manager.SetActiveScene(loaded));
        CHECK(!manager.SetActiveScene(loaded));
        CHECK(!manager.SetActiveScene(loading));
        CHECK(manager.GetActiveScene() == loaded);
        loading->SetLoadingState(OzmarScene::kSceneLoaded);
        DropAll();
        CHECK(manager.GetActiveScene() == nullptr);
    }

    TEST_FIXTURE(SceneFixture, UnloadingTheActiveScene_MakesTheFirstOtherLoadedSceneActive_TheLastOneIsRefused)
    {
        OzmarScene* a = Create("Assets/A.ozmar");
        OzmarScene* b = Create("Assets/B.ozmar");
        OzmarScene* c = Create("Assets/C.ozmar");
        CHECK(manager.SetActiveScene(c));
        GameObject* root = MakeRoot(*c, "Root");
        const int rootID = root->GetInstanceID();

        CHECK(manager.UnloadScene(*c, kUnloadSceneOptionsNone));
        CHECK(manager.GetActiveScene() == a);
        CHECK(Object::LookUpInstanceID(rootID) == nullptr);
        CHECK(manager.FindSceneByPath(core::string("Assets/C.ozmar")) == nullptr);
        CHECK(manager.UnloadScene(*a, kUnloadSceneOptionsNone));
        CHECK(manager.GetActiveScene() == b);

        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "Unloading the last loaded scene Assets/B.ozmar(build index: -1), is not supported. Please use "
            "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.");
        CHECK(!manager.UnloadScene(*b, kUnloadSceneOptionsNone));
        CHECK(manager.GetActiveScene() == b);
        CHECK_EQUAL(1, manager.GetLoadedSceneCount());
        DropAll();
        CHECK(manager.GetActiveScene() == nullptr);
    }

    TEST_FIXTURE(SceneFixture, MergeScenes_IntoItselfDoesNothing_IntoAnotherAppendsTheRootsInOrderAndRemovesTheSource)
    {
        OzmarScene* source = Create("Assets/Source.ozmar");
        OzmarScene* destination = Create("Assets/Destination.ozmar");
        MakeRoot(*destination, "D");
        MakeRoot(*source, "S1");
        MakeRoot(*source, "S2");

        manager.MergeScenes(*source, *source);
        CHECK((SceneRootNames(*source) == std::vector<std::string>{ "S1", "S2" }));
        CHECK(manager.GetScene(source->GetHandle()) == source);

        const int sourceHandle = source->GetHandle();
        ChangedSceneRecorder recorder;
        manager.MergeScenes(*source, *destination);
        CHECK((SceneRootNames(*destination) == std::vector<std::string>{ "D", "S1", "S2" }));
        CHECK_EQUAL(2u, recorder.calls.size());
        for (Transform::SceneRootNode& node : destination->GetRoots())
            CHECK(node.GetData()->GetScene() == destination);
        CHECK(manager.GetScene(sourceHandle) == nullptr);
        CHECK_EQUAL(1, manager.GetLoadedSceneCount());
        DropAll();
    }

    TEST_FIXTURE(SceneFixture, DontDestroyOnLoad_TwiceOnARootMovesItOnce_AChildIsRefused)
    {
        OzmarScene* scene = Create();
        OzmarScene& kept = manager.GetDontDestroyOnLoadScene();
        GameObject* root = MakeRoot(*scene, "Root");
        GameObject* child = MakeRoot(*scene, "Child");
        child->QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>());
        keptRoots.push_back(root);

        ChangedSceneRecorder recorder;
        CHECK(manager.DontDestroyOnLoad(*root));
        CHECK(manager.DontDestroyOnLoad(*root->QueryComponent<Transform>()));
        CHECK_EQUAL(1u, recorder.calls.size());
        CHECK(recorder.calls.size() == 1 && recorder.calls[0].second == scene);
        CHECK_EQUAL(1u, kept.GetRootCount());
        CHECK_EQUAL(0u, scene->GetRootCount());
        CHECK(root->QueryComponent<Transform>()->GetScene() == &kept);

        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        CHECK(!manager.DontDestroyOnLoad(*child));
        EmptyObject* other = static_cast<EmptyObject*>(Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), 0, kMemBaseObject, kObjectCreationDefault));
        CHECK(!manager.DontDestroyOnLoad(*other));
        DestroySingleObject(other);

        std::set<int> collected;
        manager.CollectDontDestroyOnLoadObjects(collected);
        CHECK(collected.count(root->GetInstanceID()) == 1);
        CHECK(collected.count(child->GetInstanceID()) == 1);
        DropAll();
    }

    TEST_FIXTURE(SceneFixture, FindSceneByName_ABareNameMatchesIgnoringCase_ATextWithADirectoryDoesNot)
    {
        OzmarScene* main = Create("Assets/Levels/Main.ozmar");
        Create("Assets/Other.ozmar");
        CHECK(manager.FindSceneByName(core::string("main")) == main);
        CHECK(manager.FindSceneByName(core::string("MAIN")) == main);
        CHECK(manager.FindSceneByName(core::string("Levels/Main")) == nullptr);
        CHECK(manager.FindSceneByName(core::string("Mai")) == nullptr);
        CHECK(manager.FindSceneByPath(core::string("Assets/Levels/Main.ozmar")) == main);
        CHECK(manager.FindSceneByPath(core::string("assets/levels/main.ozmar")) == nullptr);
        CHECK(manager.FindSceneByBuildIndex(-1) == main);
        DropAll();
    }

    TEST_FIXTURE(SceneFixture, Roots_KeepTheirOrder_AddingAnExistingRootChangesNothing)
    {
        OzmarScene* a = Create();
        OzmarScene* b = Create();
        GameObject* first = MakeRoot(*a, "First");
        MakeRoot(*a, "Second");
        MakeRoot(*a, "Third");
        OzmarScene::AddRootToScene(*b, *first->QueryComponent<Transform>());
        CHECK((SceneRootNames(*a) == std::vector<std::string>{ "First", "Second", "Third" }));
        CHECK_EQUAL(0u, b->GetRootCount());
        CHECK(first->QueryComponent<Transform>()->GetScene() == a);
        a->UnloadSceneObjects();
        CHECK_EQUAL(0u, a->GetRootCount());
        DropAll();
    }

    TEST_FIXTURE(LevelManagerSlotFixture, ASecondManagerOfOneType_IsLoggedAndTheFirstStays_AMissingOneIsCreated)
    {
        OzmarScene* scene = Create();
        const int created = scene->GetLevelGameManagerInstanceID(kSlot);
        CHECK(created != 0);
        CHECK(Object::LookUpInstanceID(created) != nullptr);
        CHECK_EQUAL(0, scene->GetLevelGameManagerInstanceID(ManagerContext::kLightmapSettings));

        Object* first = Object::Produce(TypeOf<Object>(), TypeOf<TestLevelManager>(), 0, kMemBaseObject, kObjectCreationDefault);
        Object* second = Object::Produce(TypeOf<Object>(), TypeOf<TestLevelManager>(), 0, kMemBaseObject, kObjectCreationDefault);
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(first);
        queue.Add(second);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Multiple managers are loaded of type: TestLevelManager");
        scene->ExtractLevelGameManagers(queue);
        CHECK_EQUAL(first->GetInstanceID(), scene->GetLevelGameManagerInstanceID(kSlot));
        scene->RegisterLevelGameManagersWithManagerContext();
        CHECK(GetManagerPtrFromContext(kSlot) == first);
        DestroySingleObject(second);
        DestroyObjectHighLevel(Object::LookUpInstanceID(created));

        const int firstID = first->GetInstanceID();
        scene->UnloadLevelGameManagers();
        CHECK(Object::LookUpInstanceID(firstID) == nullptr);
        CHECK_EQUAL(0, scene->GetLevelGameManagerInstanceID(kSlot));
    }

    TEST(PhysicsWorlds_OnlyOwnWorldsAreDestroyed)
    {
        RecordingPhysics physics;
        OzmarScene* own = OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneManager, core::string(), core::string(), OzmarGUID(), -1);
        own->CreateLocalPhysicsIfNeeded(kLocalPhysicsMode3D);
        CHECK_EQUAL(100, own->GetPhysicsSceneHandle());
        CHECK_EQUAL(0, own->GetPhysicsScene2DHandle());
        own->DestroyPhysicsSceneHandles();
        CHECK_EQUAL(-1, own->GetPhysicsSceneHandle());
        CHECK_EQUAL(-1, own->GetPhysicsScene2DHandle());
        // The handles are -1 now: the release destroys nothing more.
        own->Release();

        OzmarScene* shared = OzmarScene::Create(AllocateNextLowestInstanceID(), kMemSceneManager, core::string(), core::string(), OzmarGUID(), -1);
        shared->CreateLocalPhysicsIfNeeded(kLocalPhysicsModeNone);
        CHECK_EQUAL(0, shared->GetPhysicsSceneHandle());
        shared->Release();
        CHECK((physics.destroyed == std::vector<int>{ 100 }));
    }
}

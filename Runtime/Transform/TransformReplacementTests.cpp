// The repair of component lists copied in from stored data (duplicates,
// unloadable entries, broken back pointers, missing and extra transforms,
// also after scenes were loaded from files) and the replacement of a
// transform by a rect transform in place.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <algorithm>
#include <vector>

namespace ReplacementTestTypes
{
    class TestComponent : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(TestComponent, Ozmar::Component)
    public:
        TestComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(ReplacementTestTypes::TestComponent, "ReplacementTestTypes", "TestComponent", 990832, kTypeFlagNone)

namespace
{
    using namespace ReplacementTestTypes;

    void RegisterReplacementTestTypes()
    {
        RegisterOzmarClass<TestComponent>("Core");
    }

    StaticClassRegistration gReplacementTestTypes(&RegisterReplacementTestTypes);

    struct RepairFixture : public TransformFixture
    {
        // A game object named "go" whose list is exactly components, as a
        // loader fills it (back pointers set, nothing awoken).
        GameObject* ListedGameObject(std::initializer_list<Ozmar::Component*> components)
        {
            GameObject* gameObject = NewTestObject<GameObject>();
            gameObject->SetName("go");
            for (Ozmar::Component* component : components)
            {
                if (component == nullptr)
                    gameObject->GetComponentContainerInternal().push_back(ComponentPair{ 0, nullptr });
                else
                    GameObject::AddComponentInternal(*gameObject, *component);
            }
            return gameObject;
        }
    };
}

UNIT_TEST_SUITE(TransformReplacement)
{
    TEST_FIXTURE(RepairFixture, CheckConsistency_RepeatedEntry_KeepsTheFirst_WithOneMessagePerExtra)
    {
        Transform* transform = NewTestObject<Transform>();
        TestComponent* component = NewTestObject<TestComponent>();
        GameObject* go = ListedGameObject({ transform, component, component, component });
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Object GameObject (named 'go') has multiple entries of the same TestComponent component. Removing it!");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Object GameObject (named 'go') has multiple entries of the same TestComponent component. Removing it!");
        go->CheckConsistency();
        CHECK_EQUAL(2, go->GetComponentCount());
        CHECK_EQUAL((Ozmar::Component*)component, go->GetComponentPtrAtIndex(1));
    }

    TEST_FIXTURE(RepairFixture, CheckConsistency_UnloadableAndForeignEntries_GoAndBrokenBackPointersAreFixed)
    {
        Transform* transform = NewTestObject<Transform>();
        TestComponent* orphan = NewTestObject<TestComponent>();
        TestComponent* foreign = NewTestObject<TestComponent>();
        GameObject* other = NewTestObject<GameObject>();
        GameObject* go = ListedGameObject({ transform, nullptr, orphan, foreign });
        orphan->SetGameObjectInternal(nullptr);
        foreign->SetGameObjectInternal(other);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Component could not be loaded when loading game object. Cleaning up!");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Component (TestComponent) has a broken GameObject reference. Fixing!");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Component (TestComponent) added to multiple GameObjects! Removing it!");
        go->CheckConsistency();
        CHECK_EQUAL(2, go->GetComponentCount());
        CHECK_EQUAL((Ozmar::Component*)orphan, go->GetComponentPtrAtIndex(1));
        CHECK_EQUAL(go, orphan->GetGameObjectPtr());
        CHECK_EQUAL(other, foreign->GetGameObjectPtr());
        for (int i = 0; i < go->GetComponentCount(); ++i)
            CHECK(go->GetComponentPtrAtIndex(i) != nullptr);
    }

    TEST_FIXTURE(RepairFixture, CheckConsistency_WithoutTransform_AddsOneAtIndexZero)
    {
        TestComponent* component = NewTestObject<TestComponent>();
        GameObject* go = ListedGameObject({ component });
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Transform component could not be found on game object. Adding one!");
        go->CheckConsistency();
        CHECK_EQUAL(2, go->GetComponentCount());
        Ozmar::Component* added = go->GetComponentPtrAtIndex(0);
        CHECK(added != nullptr && added->GetType() == TypeOf<Transform>());
        CHECK_EQUAL((Ozmar::Component*)component, go->GetComponentPtrAtIndex(1));
        if (added != nullptr)
            TrackForCleanup(added);
    }

    TEST_FIXTURE(RepairFixture, CheckConsistency_TransformAndRectTransform_MergeIntoTheRect)
    {
        TestComponent* a = NewTestObject<TestComponent>();
        TestComponent* b = NewTestObject<TestComponent>();
        Transform* transform = NewTestObject<Transform>();
        TestComponent* c = NewTestObject<TestComponent>();
        UI::RectTransform* rect = NewTestObject<UI::RectTransform>();
        Transform* child = MakeTransform("child");
        child->SetParent(transform, Transform::kKeepLocalPose);
        transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        transform->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        GameObject* go = ListedGameObject({ a, b, transform, c, rect });

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObject has multiple Transform components! Merged into single one.");
        go->CheckConsistency();
        CHECK_EQUAL(4, go->GetComponentCount());
        CHECK_EQUAL((Ozmar::Component*)rect, go->GetComponentPtrAtIndex(0));
        CHECK_EQUAL((Ozmar::Component*)a, go->GetComponentPtrAtIndex(1));
        CHECK_EQUAL((Ozmar::Component*)c, go->GetComponentPtrAtIndex(3));
        CHECK_EQUAL(1, rect->GetChildrenCount());
        CHECK_EQUAL(rect, child->GetParent());
        CHECK_EQUAL(0, transform->GetChildrenCount());
        CHECK(CompareApproximately(Vector3f(1.0f, 2.0f, 3.0f), rect->GetLocalPosition()));
        CHECK(CompareApproximately(Vector3f(2.0f, 2.0f, 2.0f), rect->GetLocalScale()));
        CHECK_EQUAL(1.0f, rect->GetAnchoredPositionInternal().x);
        CHECK_EQUAL(2.0f, rect->GetAnchoredPositionInternal().y);
        CHECK_EQUAL(rect->GetTransformAccess().hierarchy, child->GetTransformAccess().hierarchy);
        CHECK_EQUAL(2u, rect->GetHierarchyCount());
    }

    TEST_FIXTURE(RepairFixture, CheckConsistency_PersistentWithTwoTransforms_KeepsBoth)
    {
        TestComponent* a = NewTestObject<TestComponent>();
        TestComponent* b = NewTestObject<TestComponent>();
        Transform* transform = NewTestObject<Transform>();
        TestComponent* c = NewTestObject<TestComponent>();
        UI::RectTransform* rect = NewTestObject<UI::RectTransform>();
        GameObject* go = ListedGameObject({ a, b, transform, c, rect });
        go->SetIsPersistent(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Prefab has multiple Transform components! Removing them automatically would not be safe.");
        go->CheckConsistency();
        // Nothing moves: not even the first transform goes to index 0.
        CHECK_EQUAL(5, go->GetComponentCount());
        CHECK_EQUAL((Ozmar::Component*)transform, go->GetComponentPtrAtIndex(2));
        CHECK_EQUAL((Ozmar::Component*)rect, go->GetComponentPtrAtIndex(4));
        go->SetIsPersistent(false);
    }

    // Stored lists can name two transforms of which one lies in the other's
    // subtree: the survivor takes the outer one's place and is nobody's child
    // of its own.
    TEST_FIXTURE(RepairFixture, CheckConsistency_TransformsNestedInEachOther_MergeWithoutACycle)
    {
        for (int rectInside = 0; rectInside < 2; ++rectInside)
        {
            Transform* outer = MakeTransform("outer");
            Transform* sibling = MakeTransform("sibling");
            Transform* transform = NewTestObject<Transform>();
            UI::RectTransform* rect = NewTestObject<UI::RectTransform>();
            Transform* leaf = MakeTransform("leaf");
            Transform* outside = rectInside ? transform : static_cast<Transform*>(rect);
            Transform* inside = rectInside ? static_cast<Transform*>(rect) : transform;
            outside->SetParent(outer, Transform::kKeepLocalPose);
            sibling->SetParent(outer, Transform::kKeepLocalPose);
            inside->SetParent(outside, Transform::kKeepLocalPose);
            leaf->SetParent(transform, Transform::kKeepLocalPose);
            GameObject* go = ListedGameObject({ transform, rect });

            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObject has multiple Transform components! Merged into single one.");
            go->CheckConsistency();
            CHECK_EQUAL(1, go->GetComponentCount());
            CHECK_EQUAL((Ozmar::Component*)rect, go->GetComponentPtrAtIndex(0));
            CHECK_EQUAL(outer, rect->GetParent());
            CHECK_EQUAL(0, rect->GetSiblingIndex());
            CHECK_EQUAL(2, outer->GetChildrenCount());
            CHECK_EQUAL(rect, leaf->GetParent());
            CHECK_EQUAL(1, rect->GetChildrenCount());
            CHECK_EQUAL(4u, outer->GetHierarchyCount());
        }
    }

    TEST_FIXTURE(RepairFixture, CheckConsistency_LoneTransformAtThree_MovesToZeroSilently)
    {
        TestComponent* a = NewTestObject<TestComponent>();
        TestComponent* b = NewTestObject<TestComponent>();
        TestComponent* c = NewTestObject<TestComponent>();
        Transform* transform = NewTestObject<Transform>();
        GameObject* go = ListedGameObject({ a, b, c, transform });
        go->CheckConsistency();
        CHECK(go->EnsureUniqueTransform());
        Ozmar::Component* expected[] = { transform, a, b, c };
        CHECK_EQUAL(4, go->GetComponentCount());
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(expected[i], go->GetComponentPtrAtIndex(i));
    }

    TEST_FIXTURE(RepairFixture, AddingRectTransform_ReplacesTheTransformInPlace)
    {
        Transform* parent = MakeTransform("parent");
        Transform* first = MakeTransform("first");
        Transform* middle = MakeTransform("middle", false);
        TrackForCleanup(middle->GetGameObjectPtr());
        Transform* last = MakeTransform("last");
        Transform* grandChild = MakeTransform("grandChild");
        for (Transform* child : { first, middle, last })
            child->SetParent(parent, Transform::kKeepWorldPose);
        grandChild->SetParent(middle, Transform::kKeepWorldPose);
        middle->SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));
        const int oldID = middle->GetInstanceID();
        GameObject& gameObject = middle->GetGameObject();

        Ozmar::Component* added = AddComponent(gameObject, "RectTransform", NULL);
        CHECK(added != nullptr && added->GetType() == TypeOf<UI::RectTransform>());
        if (added == nullptr)
            return;
        TrackForCleanup(added);
        UI::RectTransform* rect = static_cast<UI::RectTransform*>(added);
        CHECK_EQUAL(added, gameObject.GetComponentPtrAtIndex(0));
        CHECK_EQUAL((Object*)nullptr, Object::LookUpInstanceID(oldID));
        CHECK_EQUAL(parent, rect->GetParent());
        CHECK_EQUAL(1, rect->GetSiblingIndex());
        CHECK_EQUAL(rect, grandChild->GetParent());
        CHECK_EQUAL(1, rect->GetChildrenCount());
        Transform* order[] = { first, rect, last };
        for (int i = 0; i < 3; ++i)
            CHECK_EQUAL(order[i], &parent->GetChild(i));
        CHECK_EQUAL(parent->GetTransformAccess().hierarchy, rect->GetTransformAccess().hierarchy);
        CHECK_EQUAL(rect, &grandChild->GetRoot().GetChild(1));
        CHECK_EQUAL(5u, parent->GetHierarchyCount());
        CHECK(CompareApproximately(Vector3f(4.0f, 5.0f, 6.0f), rect->GetLocalPosition()));
    }

    TEST_FIXTURE(RepairFixture, AddingRectTransform_ToASceneRoot_LeavesTheRectARootOfThatScene_WithTheInterestsOfTheSlot)
    {
        RuntimeSceneManager& scenes = GetSceneManager();
        OzmarScene* scene = scenes.CreateScene();
        // Untracked: unloading the scene destroys them.
        Transform* roots[] = { MakeTransform("a", false), MakeTransform("b", false), MakeTransform("c", false) };
        for (Transform* root : roots)
        {
            OzmarScene::RemoveRootFromScene(*root, false);
            OzmarScene::AddRootToScene(*scene, *root);
        }
        Transform* old = roots[1];
        old->SetLocalPosition(Vector3f(-2.0f, 3.0f, 0.5f));
        old->SetIsHierarchyDispatchInterested(kTransformAccessArrayChangeHandle, true);
        const int oldID = old->GetInstanceID();

        Ozmar::Component* added = AddComponent(old->GetGameObject(), "RectTransform", NULL);
        CHECK(added != nullptr && added->GetType() == TypeOf<UI::RectTransform>());
        if (added != nullptr)
        {
            UI::RectTransform* rect = static_cast<UI::RectTransform*>(added);
            CHECK_EQUAL((Object*)nullptr, Object::LookUpInstanceID(oldID));
            CHECK(rect->GetScene() == scene);
            CHECK(rect->GetParent() == nullptr);
            std::vector<Transform*> listed;
            for (Transform::SceneRootNode& node : scene->GetRoots())
                listed.push_back(node.GetData());
            CHECK_EQUAL(3u, listed.size());
            for (Transform* expected : { roots[0], (Transform*)rect, roots[2] })
                CHECK(std::find(listed.begin(), listed.end(), expected) != listed.end());
            CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(rect->GetTransformAccess(), kTransformAccessArrayChangeHandle));
            CHECK(CompareApproximately(Vector3f(-2.0f, 3.0f, 0.5f), rect->GetLocalPosition()));
            CHECK_EQUAL(-2.0f, rect->GetAnchoredPositionInternal().x);
            CHECK_EQUAL(3.0f, rect->GetAnchoredPositionInternal().y);
        }
        scenes.UnloadSceneInternal(*scene, kUnloadSceneOptionsNone);
        scenes.RemoveAndDeleteScene(*scene);
    }

    TEST_FIXTURE(SceneLoadTesting::SceneLoadFixture, CheckConsistency_WithoutTransform_AfterSceneLoads_AddsOneAsARootOfTheLastLoadedScene)
    {
        // The level loaded twice: the first stays the active scene, the
        // second is the last loaded one.
        LoadSceneOperation* first = Load(kSceneLoadSingle, true);
        preload.WaitForAllAsyncOperationsToComplete();
        OzmarScene& active = first->GetScene();
        first->Release();
        LoadSceneOperation* second = Load(kSceneLoadAdditive, true);
        preload.WaitForAllAsyncOperationsToComplete();
        OzmarScene& last = second->GetScene();
        second->Release();
        CHECK(scenes.GetActiveScene() == &active);
        CHECK(&active != &last);
        CHECK_EQUAL(2, scenes.GetLoadedSceneCount());

        // A game object whose list lost its transform; the fixture destroys it.
        GameObject* go = static_cast<GameObject*>(Object::Produce(TypeOf<Object>(), TypeOf<GameObject>(), 0, kMemBaseObject, kObjectCreationDefault));
        go->Reset();
        go->SetName("go");
        Object* component = Object::Produce(TypeOf<Object>(), TypeOf<TestComponent>(), 0, kMemBaseObject, kObjectCreationDefault);
        component->Reset();
        GameObject::AddComponentInternal(*go, *static_cast<Ozmar::Component*>(component));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Transform component could not be found on game object. Adding one!");
        go->CheckConsistency();

        Transform* added = go->QueryComponent<Transform>();
        CHECK(added != nullptr && go->GetComponentPtrAtIndex(0) == added);
        if (added == nullptr)
            return;
        CHECK(added->GetScene() == &last);
        CHECK(added->GetParent() == nullptr);
        CHECK((SceneLoadTesting::RootNames(last) == std::vector<std::string>{ "Zeta", "Alpha", "Mid", "go" }));
        CHECK((SceneLoadTesting::RootNames(active) == std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
    }
}

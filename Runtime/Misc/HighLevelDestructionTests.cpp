#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Interfaces/AssetBundleTestSupport.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/ComponentRequirementTestTypes.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Transform/Transform.h"

#include <vector>

using AssetBundleTesting::AssetBundleOfType;

namespace
{
    using GameObjectTestTypes::CallRecord;
    using GameObjectTestTypes::Calls;
    using GameObjectTestTypes::RecordingComponent;

    std::vector<int> gDeleted;
    std::vector<size_t> gCommittedBatches;
    GameObject* gTarget = nullptr;

    void RecordDeletion(void*, void* sender, int eventCode)
    {
        if (eventCode == kWillDestroyEvent)
            gDeleted.push_back(static_cast<Object*>(sender)->GetInstanceID());
    }

    void RecordBatch(size_t slots)
    {
        gCommittedBatches.push_back(slots);
    }

    void DestroyTarget(RecordingComponent&)
    {
        DestroyObjectHighLevel(gTarget, false);
    }

    void DestroyOwnGameObject(RecordingComponent& component)
    {
        DestroyObjectHighLevel(component.GetGameObjectPtr(), false);
    }

    // Game objects with real transforms, each with a recording component;
    // what is still alive at tear-down is destroyed root by root.
    struct DestructionFixture
    {
        DestructionFixture()
        {
            gDeleted.clear();
            gCommittedBatches.clear();
            gTarget = nullptr;
            SetBatchDeleteCommitHookForTests(&RecordBatch);
        }

        ~DestructionFixture()
        {
            SetBatchDeleteCommitHookForTests(nullptr);
            for (const PPtr<GameObject>& reference : created)
            {
                GameObject* gameObject = reference;
                if (gameObject == nullptr)
                    continue;
                Transform* transform = gameObject->QueryComponent<Transform>();
                if (transform == nullptr || transform->GetParent() == nullptr)
                    DestroyObjectHighLevel(gameObject, false);
            }
            std::vector<int>().swap(gDeleted);
            std::vector<size_t>().swap(gCommittedBatches);
        }

        // Active, with a Transform (under parent when given) and, when asked,
        // a recording component.
        GameObject* Make(const char* name, GameObject* parent = nullptr, bool withRecorder = true)
        {
            GameObject* gameObject = CreateGameObject(name, "Transform", NULL);
            created.push_back(PPtr<GameObject>(gameObject));
            if (parent != nullptr)
                gameObject->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), Transform::kKeepWorldPose);
            if (withRecorder)
                gameObject->AddComponentInternal(CreateObjectFromCode<RecordingComponent>(kDefaultAwakeFromLoad));
            Calls().clear();
            return gameObject;
        }

        static RecordingComponent& Recorder(GameObject& gameObject)
        {
            return *gameObject.QueryComponent<RecordingComponent>();
        }

        // Every component, then the game object, is logged when deleted.
        static void WatchDeletion(GameObject& gameObject, std::vector<int>& expectedOrder)
        {
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                gameObject.GetComponentAtIndex(i).AddEvent(&RecordDeletion, nullptr);
                expectedOrder.push_back(gameObject.GetComponentAtIndex(i).GetInstanceID());
            }
            gameObject.AddEvent(&RecordDeletion, nullptr);
            expectedOrder.push_back(gameObject.GetInstanceID());
        }

        static std::vector<int> Recorded(CallRecord::Kind kind, std::vector<int64_t>* values = nullptr)
        {
            std::vector<int> result;
            for (const CallRecord& call : Calls())
            {
                if (call.kind != kind)
                    continue;
                result.push_back(call.instanceID);
                if (values != nullptr)
                    values->push_back(call.value);
            }
            return result;
        }

        GameObjectTestTypes::CallRecordingScope recording;
        std::vector<PPtr<GameObject>> created;
    };

    const char kMultipleDestruction[] = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
    const char kInActivation[] = "Cannot destroy GameObject while it is being activated or deactivated.";
}

UNIT_TEST_SUITE(HighLevelDestruction)
{
    TEST_FIXTURE(DestructionFixture, Hierarchy_IsDeactivatedAsAWhole_NotifiedTopDown_AndDeletedBottomUp)
    {
        GameObject* root = Make("root");
        GameObject* children[] = { Make("child1", root), Make("child2", root), Make("child3", root) };
        std::vector<int> expectedDeletion;
        for (GameObject* child : children)
            WatchDeletion(*child, expectedDeletion);
        WatchDeletion(*root, expectedDeletion);

        DestroyObjectHighLevel(root, false);

        CHECK(gDeleted == expectedDeletion);
        CHECK(gCommittedBatches == std::vector<size_t>{ 12 });
        // One deactivation per component, children first, all before the
        // first destruction notice; notices go depth-first from the root.
        std::vector<int64_t> operations;
        const std::vector<int> deactivated = Recorded(CallRecord::kDeactivate, &operations);
        CHECK(deactivated == (std::vector<int>{ gDeleted[1], gDeleted[4], gDeleted[7], gDeleted[10] }));
        CHECK(operations == std::vector<int64_t>(4, kDeactivateDestroyGameObject));
        CHECK(Recorded(CallRecord::kWillDestroy) == (std::vector<int>{ gDeleted[10], gDeleted[1], gDeleted[4], gDeleted[7] }));
        size_t lastDeactivate = 0;
        size_t firstWillDestroy = Calls().size();
        for (size_t i = 0; i < Calls().size(); ++i)
        {
            if (Calls()[i].kind == CallRecord::kDeactivate)
                lastDeactivate = i;
            else if (Calls()[i].kind == CallRecord::kWillDestroy && i < firstWillDestroy)
                firstWillDestroy = i;
        }
        CHECK(lastDeactivate < firstWillDestroy);
    }

    TEST_FIXTURE(DestructionFixture, ComponentAlone_IsDeactivatedOnlyOnAnActiveGameObject_ThenToldDetachedAndDeleted)
    {
        GameObject* active = Make("active");
        GameObject* inactive = Make("inactive");
        inactive->SetSelfActive(false);
        Calls().clear();
        for (GameObject* gameObject : { active, inactive })
        {
            RecordingComponent& recorder = Recorder(*gameObject);
            const int instanceID = recorder.GetInstanceID();
            DestroyObjectHighLevel(&recorder, false);
            CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
            CHECK_EQUAL(1, gameObject->GetComponentCount());
        }
        std::vector<int64_t> operations;
        CHECK_EQUAL(1u, Recorded(CallRecord::kDeactivate, &operations).size());
        CHECK(operations == std::vector<int64_t>{ kDeactivateDestroyComponent });
        CHECK_EQUAL(2u, Recorded(CallRecord::kWillDestroy).size());
        CHECK_EQUAL(int(CallRecord::kDeactivate), int(Calls()[0].kind));
        CHECK_EQUAL(int(CallRecord::kWillDestroy), int(Calls()[1].kind));
    }

    TEST_FIXTURE(DestructionFixture, ComponentWithoutGameObject_AndOtherObjects_AreDestroyed_NullDoesNothing)
    {
        RecordingComponent* detached = CreateObjectFromCode<RecordingComponent>(kDefaultAwakeFromLoad);
        Object* other = CreateObjectFromCode<ObjectProduceTestTypes::Derived>(kDefaultAwakeFromLoad);
        const int detachedID = detached->GetInstanceID();
        const int otherID = other->GetInstanceID();
        Calls().clear();
        DestroyObjectHighLevel(detached, false);
        DestroyObjectHighLevel(other, false);
        DestroyObjectHighLevel(nullptr, false);
        CHECK(Object::LookUpInstanceID(detachedID) == nullptr);
        CHECK(Object::LookUpInstanceID(otherID) == nullptr);
        CHECK_EQUAL(1u, Recorded(CallRecord::kWillDestroy).size());
        CHECK(CanDestroyObject(nullptr, false));
    }

    TEST_FIXTURE(DestructionFixture, HierarchyOf300Objects_IsCommittedInBatchesOf256And44)
    {
        GameObject* root = Make("root", nullptr, false);
        for (int i = 0; i < 149; ++i)
            Make("child", root, false);
        DestroyObjectHighLevel(root, false);
        CHECK(gCommittedBatches == (std::vector<size_t>{ 256, 44 }));
        for (const PPtr<GameObject>& reference : created)
            CHECK(Object::LookUpInstanceID(reference.GetInstanceID()) == nullptr);
    }

    TEST_FIXTURE(DestructionFixture, ChainOf2000GameObjects_IsDestroyedWhole)
    {
        // Linked the way a loader links what it read, then one block built.
        Transform* root = Make("link0", nullptr, false)->QueryComponent<Transform>();
        Transform* parent = root;
        for (int i = 1; i < 2000; ++i)
        {
            Transform* link = Make("link", nullptr, false)->QueryComponent<Transform>();
            link->SetParentInternal(parent);
            parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(link));
            parent = link;
        }
        root->RebuildTransformHierarchy();
        CHECK_EQUAL(2000u, root->GetHierarchyCount());
        const int leafID = parent->GetGameObject().GetInstanceID();
        DestroyObjectHighLevel(created.front(), false);
        CHECK(Object::LookUpInstanceID(leafID) == nullptr);
        size_t deleted = 0;
        for (size_t slots : gCommittedBatches)
            deleted += slots;
        CHECK_EQUAL(4000u, deleted);
    }

    TEST_FIXTURE(DestructionFixture, SecondDestroyFromADestroyNotice_IsRefusedAsMultipleDestruction)
    {
        GameObject* go = Make("go");
        const int instanceID = go->GetInstanceID();
        Recorder(*go).onWillDestroy = &DestroyOwnGameObject;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kMultipleDestruction);
        DestroyObjectHighLevel(go, false);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
    }

    TEST_FIXTURE(DestructionFixture, DestroyFromADeactivationCallback_IsRefusedWhileTheGameObjectDeactivates)
    {
        GameObject* go = Make("go");
        const int instanceID = go->GetInstanceID();
        Recorder(*go).onDeactivate = &DestroyOwnGameObject;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kInActivation);
        DestroyObjectHighLevel(go, false);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
    }

    TEST_FIXTURE(DestructionFixture, DestroyOfASiblingWhileTheParentVisitsItsChildren_IsRefused)
    {
        GameObject* parent = Make("parent");
        GameObject* first = Make("first", parent);
        gTarget = Make("second", parent);
        Recorder(*first).onDeactivate = &DestroyTarget;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot destroy GameObject while it's parent is being activated or deactivated.");
        parent->SetSelfActive(false);
        Recorder(*first).onDeactivate = nullptr;
        CHECK(Object::LookUpInstanceID(gTarget->GetInstanceID()) == gTarget);
    }

    TEST_FIXTURE(DestructionFixture, NoImmediateDestroy_RefusesGameObjectsAndComponents)
    {
        GameObject* go = Make("go");
        RecordingComponent& recorder = Recorder(*go);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.");
        const ExecutionRestrictions previous = SetExecutionRestrictions(GetExecutionRestrictions() | kNoImmediateDestroy);
        DestroyObjectHighLevel(go, false);
        DestroyObjectHighLevel(&recorder, false);
        SetExecutionRestrictions(previous);
        CHECK_EQUAL(2, go->GetComponentCount());
        CHECK(!go->IsDestroying());
    }

    TEST_FIXTURE(DestructionFixture, ComponentOfAGameObjectBeingDestroyed_IsRefusedAsMultipleDestruction)
    {
        GameObject* go = Make("go");
        go->WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kMultipleDestruction);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kMultipleDestruction);
        CHECK(!CanDestroyObject(&Recorder(*go), false));
        CHECK(!CanDestroyObject(go, false));
        created.clear();
        // The flag is never cleared: only the internal path takes it down.
        DestroyObjectHighLevel_Internal(go, false);
    }

    TEST_FIXTURE(DestructionFixture, Transform_IsRefusedAlone_EvenWithTheForceFlag)
    {
        GameObject* go = Make("go");
        Transform* transform = go->QueryComponent<Transform>();
        core::string reason;
        CHECK(!CanRemoveComponent(*transform, &reason));
        CHECK_EQUAL("Can't destroy Transform component of 'go'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.", reason);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, reason.c_str());
        DestroyObjectHighLevel(transform, false);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Can't destroy Transform component of 'go'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the Transform component is not allowed.");
        DestroyObjectHighLevel(transform, true);
        CHECK(go->QueryComponent<Transform>() == transform);
    }

    TEST_FIXTURE(DestructionFixture, CheckAllowDestruction_RefusesHideFlag64_WithTheObjectsName)
    {
        GameObject* go = Make("go");
        CHECK(CheckAllowDestruction(go));
        CHECK(CheckAllowDestruction(nullptr));
        go->SetHideFlags(Object::HideFlags(64));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Destroying object \"go\" is not allowed at this time.");
        CHECK(!CheckAllowDestruction(go));
        go->SetHideFlags(Object::HideFlags(0));
    }

    TEST_FIXTURE(DestructionFixture, AssetBundle_IsRefused_OnlyWhileTheModuleReportsItsType)
    {
        Object* bundle = CreateObjectFromCode<ObjectProduceTestTypes::Derived>(kDefaultAwakeFromLoad);
        {
            AssetBundleOfType module(TypeOf<ObjectProduceTestTypes::Derived>());
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
                "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.");
            DestroyObjectHighLevel(bundle, false);
            CHECK(Object::LookUpInstanceID(bundle->GetInstanceID()) == bundle);
            // The internal path leaves asset bundles alone as well.
            DestroyObjectHighLevel_Internal(bundle, false);
            CHECK(Object::LookUpInstanceID(bundle->GetInstanceID()) == bundle);
        }
        const int instanceID = bundle->GetInstanceID();
        DestroyObjectHighLevel(bundle, false);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
    }

    // Destroying the grandparent from a deactivation callback deep inside a
    // deactivating subtree: the subtree in the middle of its deactivation is
    // neither told nor deleted, and keeps a valid hierarchy of its own.
    TEST_FIXTURE(DestructionFixture, GameObjectInActivation_InsideADestroyedHierarchy_StaysAliveWithItsDescendants)
    {
        GameObject* root = Make("root");
        GameObject* middle = Make("middle", root);
        GameObject* leaf = Make("leaf", middle);
        const int rootID = root->GetInstanceID();
        const int rootRecorderID = Recorder(*root).GetInstanceID();
        gTarget = root;
        Recorder(*leaf).onDeactivate = &DestroyTarget;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObject is already being activated or deactivated.");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kInActivation);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kInActivation);
        middle->SetSelfActive(false);
        Recorder(*leaf).onDeactivate = nullptr;

        CHECK(Object::LookUpInstanceID(rootID) == nullptr);
        CHECK(!middle->IsDestroying());
        CHECK(!leaf->IsDestroying());
        CHECK(Recorded(CallRecord::kWillDestroy) == std::vector<int>{ rootRecorderID });
        Transform* middleTransform = middle->QueryComponent<Transform>();
        CHECK(middleTransform->GetParent() == nullptr);
        CHECK(leaf->QueryComponent<Transform>()->GetParent() == middleTransform);
        CHECK(middleTransform->GetTransformAccess().hierarchy != nullptr);
        CHECK(leaf->QueryComponent<Transform>()->GetTransformAccess().hierarchy == middleTransform->GetTransformAccess().hierarchy);
        leaf->QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 3));
        CHECK_CLOSE(3.0f, leaf->QueryComponent<Transform>()->GetPosition().z, 1e-5f);
    }
}

// Removal checks against the requirement tables' test classes: Needy needs a
// RequiredBase, which A and B are.
UNIT_TEST_SUITE(ComponentRemovalChecks)
{
    using namespace ComponentRequirementTestTypes;

    TEST_FIXTURE(RequirementTablesFixture, RequiredComponent_WithoutATwin_IsRefusedWithItsDependents)
    {
        GameObject* go = MakeGameObject();
        A* a = static_cast<A*>(AddComponent(*go, TypeOf<A>(), nullptr, nullptr));
        AddComponent(*go, TypeOf<Needy>(), nullptr, nullptr);
        AddComponent(*go, TypeOf<B>(), nullptr, nullptr);
        core::string reason("stale");
        CHECK(!CanRemoveComponent(*a, &reason));
        CHECK_EQUAL("Can't remove A because Needy depends on it", reason);
        AddComponent(*go, TypeOf<NeedyChild>(), nullptr, nullptr);
        CHECK(!CanRemoveComponent(*a, &reason));
        CHECK_EQUAL("Can't remove A because Needy, NeedyChild depends on it", reason);
        CHECK(!CanRemoveComponent(*a, nullptr));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can't remove A because Needy, NeedyChild depends on it");
        DestroyObjectHighLevel(a, false);
        CHECK_EQUAL(0, go->GetComponentIndex(a));
    }

    TEST_FIXTURE(RequirementTablesFixture, SecondComponentOfExactlyTheSameKind_AllowsTheRemoval)
    {
        GameObject* go = MakeGameObject();
        A* a = static_cast<A*>(AddComponent(*go, TypeOf<A>(), nullptr, nullptr));
        AddComponent(*go, TypeOf<Needy>(), nullptr, nullptr);
        go->AddComponentInternal(CreateObjectFromCode<A>(kDefaultAwakeFromLoad));
        core::string reason("stale");
        CHECK(CanRemoveComponent(*a, &reason));
        CHECK_EQUAL("", reason);
        const int instanceID = a->GetInstanceID();
        DestroyObjectHighLevel(a, false);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK_EQUAL("Needy A", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, ReplacementSatisfyingTheRequirement_AllowsIt_TheForceFlagSkipsTheTest)
    {
        GameObject* go = MakeGameObject();
        A* a = static_cast<A*>(AddComponent(*go, TypeOf<A>(), nullptr, nullptr));
        AddComponent(*go, TypeOf<Needy>(), nullptr, nullptr);
        CHECK(CanReplaceComponent(*a, TypeOf<B>(), nullptr));
        CHECK(!CanReplaceComponent(*a, TypeOf<Plain>(), nullptr));
        DestroyObjectHighLevel(a, true);
        CHECK_EQUAL("Needy", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, ComponentOutsideAGameObjectsList_CannotBeRemoved_WithoutReason)
    {
        Plain* detached = CreateObjectFromCode<Plain>(kDefaultAwakeFromLoad);
        core::string reason("stale");
        CHECK(!CanRemoveComponent(*detached, &reason));
        CHECK_EQUAL("", reason);
        DestroyObjectHighLevel(detached, false);
    }
}

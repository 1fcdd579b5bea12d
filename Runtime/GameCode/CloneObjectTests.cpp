#include "Runtime/GameCode/CloneObject.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/GameObjectChecks.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformTestFixture.h"

namespace
{
    GameObject* CastToGameObject(Object* object)
    {
        return object != nullptr && object->Is<GameObject>() ? static_cast<GameObject*>(object) : nullptr;
    }

    struct TransformCloneFixture : public TransformFixture
    {
        TransformCloneFixture()
            : clone(nullptr)
        {
            singleGameObject = MakeGameObjectWithTransform();
            Transform* p = MakeGameObjectWithTransform()->QueryComponent<Transform>();
            Transform* c1 = MakeGameObjectWithTransform()->QueryComponent<Transform>();
            Transform* c2 = MakeGameObjectWithTransform()->QueryComponent<Transform>();
            c1->SetParent(p, Transform::kKeepWorldPose);
            c2->SetParent(p, Transform::kKeepWorldPose);
            hierarchyRoot = p->GetGameObjectPtr();
            newParent = MakeGameObjectWithTransform()->QueryComponent<Transform>();
        }

        ~TransformCloneFixture()
        {
            if (clone != nullptr)
                DestroyObjectHighLevel(clone);
        }

        // "New GameObject" at (10, 10, 10), both objects destroyed at tear-down.
        GameObject* MakeGameObjectWithTransform()
        {
            GameObject* gameObject = NewTestObject<GameObject>();
            Transform* transform = NewTestObject<Transform>();
            gameObject->AddComponentInternal(transform);
            transform->SetName("New GameObject");
            transform->SetPosition(Vector3f(10.0f, 10.0f, 10.0f));
            return gameObject;
        }

        // The transform and its descendants in the hierarchy's depth-first
        // order, each checked against one expected interest.
        void CheckInterest(Transform& root, TransformChangeSystemHandle system, bool expected)
        {
            const TransformAccess access = root.GetTransformAccess();
            const uint32_t count = access.hierarchy->deepChildCounts[access.index];
            int32_t slot = int32_t(access.index);
            for (uint32_t i = 0; i < count && slot != -1; ++i, slot = access.hierarchy->nextIndices[slot])
                CHECK_EQUAL(expected, TransformChangeDispatch::GetSystemInterested(TransformAccess{ access.hierarchy, uint32_t(slot) }, system));
        }

        void SetInterest(Transform& root, TransformChangeSystemHandle system, bool interested)
        {
            const TransformAccess access = root.GetTransformAccess();
            const uint32_t count = access.hierarchy->deepChildCounts[access.index];
            int32_t slot = int32_t(access.index);
            for (uint32_t i = 0; i < count && slot != -1; ++i, slot = access.hierarchy->nextIndices[slot])
                dispatch.SetSystemInterested(TransformAccess{ access.hierarchy, uint32_t(slot) }, system, interested);
        }

        GameObject* singleGameObject;
        GameObject* hierarchyRoot;
        Transform* newParent;
        GameObject* clone;
    };
}

INTEGRATION_TEST_SUITE(CloneObject)
{
    TEST_FIXTURE(TransformCloneFixture, CloneObject_CreatesCopyOfOriginalObject)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject));
        GameObject* clonedGO = clone;
        CHECK(clonedGO);
        if (clonedGO != nullptr)
            CHECK_EQUAL(1, clonedGO->GetComponentCount());
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_CreatesCopyOfOriginalObjectFromItsComponents)
    {
        Ozmar::Component* transform = singleGameObject->QueryComponentByType(TypeOf<Transform>());
        Object* result = CloneObject(*transform);
        Transform* clonedTransform = result != nullptr && result->Is<Transform>() ? static_cast<Transform*>(result) : nullptr;
        CHECK(clonedTransform);
        if (clonedTransform != nullptr && clonedTransform->GetGameObjectPtr() != nullptr)
            DestroyObjectHighLevel(clonedTransform->GetGameObjectPtr());
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_AssignsNameBasedOnOriginalObjectsNameWithCloneAppended)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject));
        CHECK(clone != nullptr);
        if (clone != nullptr)
            CHECK_EQUAL("New GameObject(Clone)", clone->GetName());
    }

    TEST_FIXTURE_WITH_ATTRIBUTES(TransformCloneFixture, CloneObject_NonGameObjectCloningWithParentIgnoresParentParameter,
        TestAttributes::NotYetImplemented("waits for Material and Shader"))
    {
        // The material and shader types do not exist yet; until they do the
        // test cannot pass.
        CHECK(false);
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_WithValidParentParameter_CreatesValidHierarchy)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject, *newParent, true));
        CHECK(newParent->ValidateHierarchy(*newParent->GetTransformAccess().hierarchy));
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_WithValidNonContiguousParentParameter_CreatesValidHierarchy)
    {
        Transform* x = MakeGameObjectWithTransform()->QueryComponent<Transform>();
        Transform* y = MakeGameObjectWithTransform()->QueryComponent<Transform>();
        Transform* z = MakeGameObjectWithTransform()->QueryComponent<Transform>();
        x->SetHierarchyCapacity(20);
        y->SetParent(x, Transform::kKeepWorldPose);
        z->SetParent(x, Transform::kKeepWorldPose);
        y->SetParent(nullptr, Transform::kKeepWorldPose);
        clone = CastToGameObject(CloneObject(*hierarchyRoot, *x, true));
        CHECK(x->ValidateHierarchy(*x->GetTransformAccess().hierarchy));
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_WithValidParentParameter_AssignsParentBasedOnTransformPassed)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject, *newParent, true));
        CHECK_GAMEOBJECT_PARENT(newParent, clone);
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_WithWorldSpaceStaysSetToTrue_MaintainsWorldSpacePositionWhenParented)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject, *newParent, true));
        CHECK_GAMEOBJECT_POSITION(Vector3f(10.0f, 10.0f, 10.0f), clone, testing::kGameObjectWorldSpace);
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_WithSpaceSpaceStaysSetToFalse_DoesNotMaintainWorldSpacePositionWhenParented)
    {
        clone = CastToGameObject(CloneObject(*singleGameObject, *newParent, false));
        CHECK_GAMEOBJECT_POSITION(Vector3f(20.0f, 20.0f, 20.0f), clone, testing::kGameObjectWorldSpace);
    }

    TEST_FIXTURE(TransformCloneFixture, InstantiateObject_WithWorldPositionPassed_MaintainsWorldSpacePositionWhenParented)
    {
        clone = CastToGameObject(InstantiateObject(*hierarchyRoot, *newParent, Vector3f(10.0f, 10.0f, 10.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
        CHECK_GAMEOBJECT_POSITION(Vector3f(10.0f, 10.0f, 10.0f), clone, testing::kGameObjectWorldSpace);
    }

    TEST_FIXTURE(TransformCloneFixture, CloneObject_DoesNotCopyInterest)
    {
        Transform& root = *hierarchyRoot->QueryComponent<Transform>();
        SetInterest(root, kSystemTRS, true);
        clone = CastToGameObject(CloneObject(*hierarchyRoot));
        CheckInterest(root, kSystemTRS, true);
        if (clone != nullptr)
            CheckInterest(*clone->QueryComponent<Transform>(), kSystemTRS, false);
        ExpectDispatchNothingChanged();
        SetInterest(root, kSystemTRS, false);
    }
}

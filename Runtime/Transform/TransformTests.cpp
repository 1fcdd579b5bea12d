#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformTestFixture.h"

namespace
{
    const math::RotationOrder kOrderYXZ = math::RotationOrder(4);

    struct SiblingFixture : public TransformFixture
    {
        explicit SiblingFixture(int childCount = 4)
        {
            parent = MakeTransform("parent");
            for (int i = 0; i < childCount; ++i)
            {
                child[i] = MakeTransform(Format("child%d", i).c_str());
                child[i]->SetParent(parent, Transform::kKeepWorldPose);
            }
        }

        void ExpectOrder(std::initializer_list<int> order)
        {
            Transform* expected[4];
            size_t count = 0;
            for (int index : order)
                expected[count++] = child[index];
            ValidateChildrenOrder(parent, expected, count);
        }

        Transform* parent = nullptr;
        Transform* child[4] = {};
    };

    struct TwoChildSiblingFixture : public SiblingFixture
    {
        TwoChildSiblingFixture() : SiblingFixture(2) {}
    };

    struct ScaledChain : public TransformFixture
    {
        ScaledChain()
        {
            parent = MakeTransform("parent");
            child = MakeTransform("child");
            grandChild = MakeTransform("grandChild");
            child->SetParent(parent, Transform::kKeepWorldPose);
            grandChild->SetParent(child, Transform::kKeepWorldPose);
        }

        void CheckTypes(int parentType, int childType, int grandChildType)
        {
            CHECK_EQUAL(parentType, int(parent->GetTransformType()));
            CHECK_EQUAL(childType, int(child->GetTransformType()));
            CHECK_EQUAL(grandChildType, int(grandChild->GetTransformType()));
        }

        Transform* parent;
        Transform* child;
        Transform* grandChild;
    };

    struct DirectionFixture : public TransformFixture
    {
        DirectionFixture()
        {
            p = MakeTransform("p");
            a = MakeTransform("a");
            a->SetParent(p, Transform::kKeepWorldPose);
            a->SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f), kOrderYXZ);
            a->SetLocalScale(Vector3f(-2.0f, 3.0f, 4.0f));
            p->SetLocalScale(Vector3f(5.0f, -6.0f, 7.0f));
        }

        Transform* p;
        Transform* a;
    };
}

UNIT_TEST_SUITE(Transform)
{
    TEST_FIXTURE(TransformFixture, Transform_WhenCreated_HasNullParent)
    {
        Transform* transform = MakeTransform("transform");
        CHECK_EQUAL((Transform*)nullptr, transform->GetParent());
    }

    TEST_FIXTURE(TransformFixture, SetParent_WithNullParent_ReturnsTrue)
    {
        Transform* transform = MakeTransform("transform");
        CHECK(transform->SetParent(nullptr, Transform::kKeepWorldPose));
    }

    TEST_FIXTURE(TransformFixture, SetParent_WhenGameObjectIsBeingDestroyed_ReturnsFalse)
    {
        Transform* transform = MakeTransform("transform");
        Transform* parent = MakeTransform("parent");
        transform->GetGameObject().WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot set the parent of the GameObject ");
        CHECK(!transform->SetParent(parent));
    }

    TEST_FIXTURE(TransformFixture, SetParent_WhenGameObjectOfNewParentIsBeingDestroyed_ReturnsFalse)
    {
        Transform* transform = MakeTransform("transform");
        Transform* parent = MakeTransform("parent");
        parent->GetGameObject().WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot set the parent of the GameObject ");
        CHECK(!transform->SetParent(parent));
    }

    TEST_FIXTURE(TransformFixture, SetParent_IfNewParentIsItsOwnChild_ReturnsFalse)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        child->SetParent(parent, Transform::kKeepWorldPose);
        CHECK(!parent->SetParent(child));
    }

    TEST_FIXTURE(TwoChildSiblingFixture, SetParent_AfterSetSibling)
    {
        child[1]->SetSiblingIndexInternal(0, true);
        Transform* third = MakeTransform("child3");
        third->SetParent(parent, Transform::kKeepWorldPose);
        Transform* expected[] = { child[1], child[0], third };
        ValidateChildrenOrder(parent, expected, 3);
    }

    TEST_FIXTURE(SiblingFixture, SetSiblingIndex)
    {
        child[0]->SetSiblingIndexInternal(2, true);
        ExpectOrder({ 1, 2, 0, 3 });
    }

    TEST_FIXTURE(SiblingFixture, SetAsFirstSibling)
    {
        child[3]->SetSiblingIndexInternal(0, true);
        ExpectOrder({ 3, 0, 1, 2 });
    }

    TEST_FIXTURE(SiblingFixture, SetAsLastSibling)
    {
        child[1]->SetSiblingIndexInternal(2147483647, true);
        ExpectOrder({ 0, 2, 3, 1 });
    }

    TEST_FIXTURE(SiblingFixture, SetSiblingIndexSame)
    {
        child[2]->SetSiblingIndexInternal(2, true);
        ExpectOrder({ 0, 1, 2, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterFromStart)
    {
        child[0]->MoveAfterSiblingInternal(child[2], true);
        ExpectOrder({ 1, 2, 0, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterStart)
    {
        child[2]->MoveAfterSiblingInternal(child[0], true);
        ExpectOrder({ 0, 2, 1, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterFromEnd)
    {
        child[3]->MoveAfterSiblingInternal(child[1], true);
        ExpectOrder({ 0, 1, 3, 2 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterEnd)
    {
        child[1]->MoveAfterSiblingInternal(child[3], true);
        ExpectOrder({ 0, 2, 3, 1 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterInvalid)
    {
        child[0]->MoveAfterSiblingInternal(nullptr, true);
        ExpectOrder({ 0, 1, 2, 3 });
        child[0]->MoveAfterSiblingInternal(parent, true);
        ExpectOrder({ 0, 1, 2, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterSelf)
    {
        child[1]->MoveAfterSiblingInternal(child[1], true);
        ExpectOrder({ 0, 1, 2, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterPrevious)
    {
        child[2]->MoveAfterSiblingInternal(child[1], true);
        ExpectOrder({ 0, 1, 2, 3 });
    }

    TEST_FIXTURE(SiblingFixture, MoveAfterNext)
    {
        child[1]->MoveAfterSiblingInternal(child[2], true);
        ExpectOrder({ 0, 2, 1, 3 });
    }

    TEST_FIXTURE(TransformFixture, SetLocalPosition_OfChildObjectWithScaledParent_PositionsChildCorrectly)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        parent->SetLocalScale(Vector3f(1.0f, 1.0f, 0.1f));
        child->SetParent(parent, Transform::kKeepLocalPose);
        child->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
        CHECK(CompareApproximately(Vector3f(0.0F, 0.0F, 1.0F), child->GetPosition()));
    }

    TEST_FIXTURE(TransformFixture, SetParentNULL_WithShearMatrix_LocalScaleIsReasonablyConverted)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        child->SetParent(parent, Transform::kKeepWorldPose);
        parent->SetLocalEulerAngles(Vector3f(45.0f, 45.0f, 0.0f), kOrderYXZ);
        parent->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
        child->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 45.0f), kOrderYXZ);
        child->SetLocalScale(Vector3f(1.0f, -2.0f, 1.0f));
        child->SetParent(nullptr, Transform::kKeepWorldPose);
        CHECK(CompareApproximately(Vector3f(1.5F, -3.0F, 1.0F), child->GetLocalScale()));
    }

    TEST_FIXTURE(TransformFixture, GetTransformType_ForLocalScale)
    {
        Transform* a = MakeTransform("a");
        struct Case
        {
            Vector3f scale;
            int type;
        };
        const Case cases[] = {
            { Vector3f(1.0f, 1.0f, 1.0f), 0 },
            { Vector3f(0.999999f, 1.000001f, 0.999999f), 0 },
            { Vector3f(2.999999f, 3.0f, 3.000001f), 1 },
            { Vector3f(0.0f, 0.0f, 0.0f), 1 },
            { Vector3f(0.999999f, 3.0f, 2.000001f), 2 },
            { Vector3f(0.0f, 0.0f, 1.0f), 2 },
            { Vector3f(-2.999999f, 3.0f, -3.000001f), 2 },
            { Vector3f(-0.999999f, -1.000001f, -0.999999f), 6 },
        };
        for (const Case& c : cases)
        {
            a->SetLocalScale(c.scale);
            CHECK_EQUAL(c.type, int(a->GetTransformType()));
        }
    }

    TEST_FIXTURE(ScaledChain, GetTransformType_NoScale)
    {
        CheckTypes(0, 0, 0);
    }

    TEST_FIXTURE(ScaledChain, GetTransformType_ForDeepInheritedScaleUniform)
    {
        parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        child->SetLocalScale(Vector3f(4.0f, 4.0f, 4.0f));
        CheckTypes(1, 1, 1);
    }

    TEST_FIXTURE(ScaledChain, GetTransformType_ForDeepInheritedNonUniformScale)
    {
        parent->SetLocalScale(Vector3f(2.0f, 6.0f, 2.0f));
        child->SetLocalScale(Vector3f(4.0f, 4.0f, 9.0f));
        grandChild->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        CheckTypes(2, 2, 2);
    }

    TEST_FIXTURE(ScaledChain, GetTransformType_ForDeepInheritedNegativeScale)
    {
        parent->SetLocalScale(Vector3f(-2.0f, -2.0f, -2.0f));
        child->SetLocalScale(Vector3f(-4.0f, -4.0f, -4.0f));
        grandChild->SetLocalScale(Vector3f(-4.0f, -4.0f, -4.0f));
        CheckTypes(6, 2, 6);
    }

    TEST_FIXTURE(DirectionFixture, TransformDirection_IsNotAffectedBy_Scale)
    {
        const Vector3f direction = a->TransformDirection(Vector3f(1.0f, 2.0f, 3.0f));
        CHECK_CLOSE(3.0f, direction.x, 0.000001f);
        CHECK_CLOSE(-2.0f, direction.y, 0.000001f);
        CHECK_CLOSE(-1.0f, direction.z, 0.000001f);
    }

    TEST_FIXTURE(DirectionFixture, InverseTransformDirection_IsNotAffectedBy_Scale)
    {
        const Vector3f direction = a->InverseTransformDirection(Vector3f(1.0f, 2.0f, 3.0f));
        CHECK_CLOSE(-3.0f, direction.x, 0.000001f);
        CHECK_CLOSE(-2.0f, direction.y, 0.000001f);
        CHECK_CLOSE(1.0f, direction.z, 0.000001f);
    }
}

REGRESSION_TEST_SUITE(TransformRegression)
{
    TEST_FIXTURE(TransformFixture, SetParent_WithExtremelyDeepHierarchy_DoesNotOverflowStack)
    {
        Transform* previous = MakeTransform("parent");
        for (int i = 0; i < 2000; ++i)
        {
            Transform* t = MakeTransform(Format("child%d", i).c_str());
            t->SetParent(previous, Transform::kKeepWorldPose);
            previous = t;
        }
    }
}

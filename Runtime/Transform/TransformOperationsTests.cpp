// Transform behaviour the built-in suites leave open: refusal messages,
// repairs of broken stored links, deep chains, the stored form, and the
// script-facing operations.
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/ScriptBindings/TransformBindings.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <string.h>
#include <vector>

namespace
{
    // Appends little-endian values as the streamed writer stores them.
    struct Bytes
    {
        void Float(float value) { Raw(&value, 4); }
        void Int(int32_t value) { Raw(&value, 4); }
        void Long(int64_t value) { Raw(&value, 8); }
        void Reference(int instanceID)
        {
            Int(instanceID);
            Long(0);
        }
        void Raw(const void* data, size_t size)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            values.insert(values.end(), bytes, bytes + size);
        }
        dynamic_array<uint8_t> ToArray() const
        {
            dynamic_array<uint8_t> array(kMemTempAlloc);
            array.assign(values.data(), values.data() + values.size());
            return array;
        }
        std::vector<uint8_t> values;
    };

    // Identity rotation, position, scale (1, 1, 1), then the links.
    Bytes StoredTransform(int gameObject, const Vector3f& position, std::initializer_list<int> children, int father)
    {
        Bytes bytes;
        bytes.Reference(gameObject);
        for (float q : { 0.0f, 0.0f, 0.0f, 1.0f })
            bytes.Float(q);
        bytes.Float(position.x);
        bytes.Float(position.y);
        bytes.Float(position.z);
        for (int i = 0; i < 3; ++i)
            bytes.Float(1.0f);
        bytes.Int(int32_t(children.size()));
        for (int child : children)
            bytes.Reference(child);
        bytes.Reference(father);
        return bytes;
    }

    // A transform as a loader makes it: registered, never awoken.
    Transform* NewUnawokenTransform()
    {
        Object* object = BaseObjectInternal::NewObject<Transform>(kMemBaseObject, kObjectCreationDefault);
        Object::AllocateAndAssignInstanceID(object);
        return static_cast<Transform*>(object);
    }

    struct LoadedTransformFixture : public TransformFixture
    {
        ~LoadedTransformFixture()
        {
            for (Transform* transform : loaded)
                DestroySingleObject(transform);
        }

        Transform* Load(const Bytes& bytes, Transform* into)
        {
            ReadObjectFromVector(*into, bytes.ToArray(), kNoTransferInstructionFlags);
            return into;
        }

        std::vector<Transform*> loaded;
    };
}

UNIT_TEST_SUITE(TransformOperations)
{
    TEST_FIXTURE(TransformFixture, SetParent_RefusalsNameTheGameObjects_AndChangeNothing)
    {
        Transform* transform = MakeTransform("mover");
        Transform* parent = MakeTransform("target");
        parent->GetGameObject().WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Cannot set the parent of the GameObject 'mover' while its new parent 'target' is being destroyed");
        CHECK(!transform->SetParent(parent));
        CHECK_EQUAL((Transform*)nullptr, transform->GetParent());
        CHECK_EQUAL(0, parent->GetChildrenCount());

        Transform* other = MakeTransform("other");
        transform->GetGameObject().WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot set the parent of the GameObject 'mover' while it is being destroyed.");
        CHECK(!transform->SetParent(other));
        CHECK_EQUAL(0, other->GetChildrenCount());
    }

    TEST_FIXTURE(TransformFixture, SetParent_UnderItselfOrADescendant_IsRefusedSilently)
    {
        Transform* a = MakeTransform("a");
        Transform* b = MakeTransform("b");
        Transform* c = MakeTransform("c");
        b->SetParent(a);
        c->SetParent(b);
        CHECK(!a->SetParent(a));
        CHECK(!a->SetParent(c));
        CHECK_EQUAL((Transform*)nullptr, a->GetParent());
        CHECK_EQUAL(3u, a->GetHierarchyCount());
    }

    TEST_FIXTURE(TransformFixture, SetParent_MovesSubtreesBetweenBlocks_KeepingCountsAndThreads)
    {
        // Root joins, child to root, same block and different blocks.
        Transform* a = MakeTransform("a");
        Transform* b = MakeTransform("b");
        Transform* c = MakeTransform("c");
        Transform* d = MakeTransform("d");
        b->SetParent(a);
        c->SetParent(b);
        CHECK_EQUAL(a->GetTransformAccess().hierarchy, c->GetTransformAccess().hierarchy);
        CHECK_EQUAL(3u, a->GetHierarchyCount());

        c->SetParent(a); // same block
        Transform* order1[] = { b, c };
        ValidateChildrenOrder(a, order1, 2);

        b->SetParent(d); // different blocks
        CHECK_EQUAL(d->GetTransformAccess().hierarchy, b->GetTransformAccess().hierarchy);
        CHECK_EQUAL(2u, d->GetHierarchyCount());
        CHECK_EQUAL(2u, a->GetHierarchyCount());

        c->SetParent(nullptr); // becomes a root in its own block
        CHECK_EQUAL(0u, c->GetTransformAccess().index);
        CHECK_EQUAL(1u, c->GetHierarchyCount());
        CHECK_EQUAL(1u, a->GetHierarchyCount());
        CHECK(&c->GetRoot() == c);
        CHECK(&b->GetRoot() == d);
    }

    TEST_FIXTURE(TransformFixture, KeepLocalPose_UnderScaledParent_FollowsTheParent)
    {
        Transform* parent = MakeTransform("parent");
        parent->SetLocalScale(Vector3f(1.0f, 1.0f, 0.1f));
        Transform* child = MakeTransform("child");
        child->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
        child->SetParent(parent, Transform::kKeepLocalPose);
        CHECK(CompareApproximately(Vector3f(0.0f, 0.0f, 10.0f), child->GetLocalPosition()));
        CHECK(CompareApproximately(Vector3f(0.0f, 0.0f, 1.0f), child->GetPosition()));
    }

    TEST_FIXTURE(TransformFixture, DeepChain_ReparentedKeepingWorldPose_KeepsEveryWorldPosition)
    {
        std::vector<Transform*> chain;
        std::vector<Vector3f> positions;
        Transform* previous = MakeTransform("root");
        previous->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
        for (int i = 0; i < 2000; ++i)
        {
            Transform* t = MakeTransform(Format("link%d", i).c_str());
            const Vector3f position(0.01f * float(i), -0.02f * float(i % 7), 0.5f);
            t->SetPosition(position);
            t->SetParent(previous, Transform::kKeepWorldPose);
            chain.push_back(t);
            positions.push_back(position);
            previous = t;
        }
        int far = 0;
        for (size_t i = 0; i < chain.size(); ++i)
        {
            if (!CompareApproximately(positions[i], chain[i]->GetPosition(), 1e-4f))
                ++far;
        }
        CHECK_EQUAL(0, far);
        CHECK_EQUAL(2001, chain.front()->GetRoot().CountNodesDeep());
    }

    TEST_FIXTURE(LoadedTransformFixture, CheckConsistency_ChildListedTwice_KeepsOneEntry)
    {
        Transform* parent = NewUnawokenTransform();
        Transform* child = NewUnawokenTransform();
        loaded = { child, parent };
        Load(StoredTransform(0, Vector3f(0, 0, 0), { child->GetInstanceID(), child->GetInstanceID() }, 0), parent);
        Load(StoredTransform(0, Vector3f(0, 0, 0), {}, parent->GetInstanceID()), child);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "linked multiple times");
        parent->CheckConsistency();
        CHECK_EQUAL(1, parent->GetChildrenCount());
        parent->AwakeFromLoad(kDidLoadFromDisk);
        CHECK_EQUAL(2u, parent->GetHierarchyCount());
    }

    TEST_FIXTURE(LoadedTransformFixture, CheckConsistency_RepairsStoredValuesAndLinks)
    {
        Transform* parent = NewUnawokenTransform();
        Transform* child = NewUnawokenTransform();
        Transform* stranger = NewUnawokenTransform();
        loaded = { child, stranger, parent };
        Bytes bytes = StoredTransform(0, Vector3f(0, 0, 0), { 0, child->GetInstanceID(), stranger->GetInstanceID() }, 0);
        // A NaN position component and a rotation of length 2.
        const float nan = __builtin_nanf("");
        memcpy(&bytes.values[12 + 16], &nan, 4);
        const float two = 2.0f;
        memcpy(&bytes.values[12 + 12], &two, 4);
        Load(bytes, parent);
        Load(StoredTransform(0, Vector3f(0, 0, 0), {}, parent->GetInstanceID()), child);
        Load(StoredTransform(0, Vector3f(0, 0, 0), {}, child->GetInstanceID()), stranger);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "CheckConsistency: Transform child can't be loaded");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "CheckConsistency: Transform child has another parent");
        parent->CheckConsistency();
        CHECK_EQUAL(1, parent->GetChildrenCount());
        CHECK_EQUAL(child, &parent->GetChild(0));
        CHECK_EQUAL(0.0f, parent->GetLocalPosition().x);
        CHECK_EQUAL(1.0f, parent->GetLocalRotation().w);
        // The stranger names child as its father but is not listed: appended.
        stranger->CheckConsistency();
        CHECK_EQUAL(1, child->GetChildrenCount());
    }

    TEST_FIXTURE(LoadedTransformFixture, StoredFathersNamingEachOther_LoadWithAnErrorAndNoHang)
    {
        Transform* a = NewUnawokenTransform();
        Transform* b = NewUnawokenTransform();
        loaded = { a, b };
        Load(StoredTransform(0, Vector3f(1, 0, 0), { b->GetInstanceID() }, b->GetInstanceID()), a);
        Load(StoredTransform(0, Vector3f(0, 1, 0), { a->GetInstanceID() }, a->GetInstanceID()), b);
        a->CheckConsistency();
        b->CheckConsistency();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "form a cycle");
        a->AwakeFromLoad(kDidLoadFromDisk);
        b->AwakeFromLoad(kDidLoadFromDisk);
        // The link was cut where the cycle was found: one root, one child.
        Transform& root = a->GetRoot();
        CHECK(&root == &b->GetRoot());
        CHECK_EQUAL((Transform*)nullptr, root.GetParent());
        CHECK_EQUAL(2u, root.GetHierarchyCount());
        CHECK_EQUAL(1, root.GetChildrenCount());
        CHECK_EQUAL(0, root.GetChild(0).GetChildrenCount());
    }

    TEST_FIXTURE(TransformFixture, StreamedForm_IsTheComponentThenTheTransformFields)
    {
        Transform* transform = MakeTransform("stored");
        transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        dynamic_array<uint8_t> data(kMemTempAlloc);
        WriteObjectToVector(*transform, data, kNoTransferInstructionFlags);
        Bytes expected = StoredTransform(transform->GetGameObject().GetInstanceID(), Vector3f(1.0f, 2.0f, 3.0f), {}, 0);
        // The component's game-object reference, then the transform's own 56 bytes.
        CHECK_EQUAL(12u + 56u, data.size());
        CHECK_EQUAL(expected.values.size(), data.size());
        CHECK(data.size() == expected.values.size() && memcmp(data.data(), expected.values.data(), data.size()) == 0);
    }

    TEST_FIXTURE(TransformFixture, StreamedRead_IntoABuiltBlock_UpdatesTheLiveValues)
    {
        Transform* transform = MakeTransform("stored");
        ReadObjectFromVector(*transform, StoredTransform(transform->GetGameObject().GetInstanceID(), Vector3f(4, 5, 6), {}, 0).ToArray(),
            kNoTransferInstructionFlags);
        CHECK(CompareApproximately(Vector3f(4.0f, 5.0f, 6.0f), transform->GetPosition()));
    }

    TEST_FIXTURE(TransformFixture, GetChild_OutOfRange_StoresTheException)
    {
        ScopedFakeMonoRuntime runtime;
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        child->SetParent(parent);
        for (int index : { -1, 1 })
        {
            ScriptingExceptionPtr exception;
            CHECK_EQUAL((Transform*)nullptr, TransformBindings::GetChild(parent, index, &exception));
            CHECK(!exception.IsNull());
            CHECK(runtime.Log().find("\"Transform child out of bounds\"") != std::string::npos);
            runtime.Reset();
        }
        ScriptingExceptionPtr none;
        CHECK_EQUAL(child, TransformBindings::GetChild(parent, 0, &none));
        CHECK(none.IsNull());
    }

    TEST_FIXTURE(TransformFixture, SetHierarchyCapacity_BelowTheCount_WarnsAndUsesTheCount)
    {
        Transform* root = MakeTransform("root");
        for (int i = 0; i < 4; ++i)
            MakeTransform(Format("t%d", i).c_str())->SetParent(root);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "Changing desired transform hierarchy capacity (1) to the current transform count (5)");
        TransformBindings::SetHierarchyCapacity(root, 1);
        CHECK_EQUAL(5, TransformBindings::GetHierarchyCapacity(root));
        CHECK_EQUAL(5, TransformBindings::GetHierarchyCount(root));
        TransformBindings::SetHierarchyCapacity(root, 64);
        CHECK_EQUAL(64, TransformBindings::GetHierarchyCapacity(root));
        CHECK_EQUAL(5, root->GetHierarchyCount());
    }

    TEST_FIXTURE(TransformFixture, DetachChildren_MakesRootsWithUnchangedWorldPoses)
    {
        Transform* parent = MakeTransform("parent");
        parent->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        Transform* children[3];
        Vector3f positions[3];
        for (int i = 0; i < 3; ++i)
        {
            children[i] = MakeTransform(Format("c%d", i).c_str());
            children[i]->SetParent(parent, Transform::kKeepLocalPose);
            children[i]->SetLocalPosition(Vector3f(float(i), 0.0f, 0.0f));
            positions[i] = children[i]->GetPosition();
        }
        TransformBindings::DetachChildren(parent);
        CHECK_EQUAL(0, parent->GetChildrenCount());
        for (int i = 0; i < 3; ++i)
        {
            CHECK_EQUAL((Transform*)nullptr, children[i]->GetParent());
            CHECK(CompareApproximately(positions[i], children[i]->GetPosition()));
            CHECK(CompareApproximately(Vector3f(2.0f, 2.0f, 2.0f), children[i]->GetLocalScale()));
        }
    }

    TEST_FIXTURE(TransformFixture, LookAt_TurnsTowardsThePoint_AndIgnoresItsOwnPosition)
    {
        Transform* t = MakeTransform("t");
        TransformBindings::Internal_LookAt(t, Vector3f(10.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f));
        CHECK(CompareApproximately(Vector3f(1.0f, 0.0f, 0.0f), t->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))));
        const Quaternionf before = t->GetRotation();
        TransformBindings::Internal_LookAt(t, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f));
        CHECK_EQUAL(before.y, t->GetRotation().y);
        CHECK(TransformBindings::Internal_IsChildOrSameTransform(*t, *t));
    }
}

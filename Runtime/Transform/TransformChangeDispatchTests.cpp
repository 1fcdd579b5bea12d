#include "Runtime/Transform/TransformChangeDispatch.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <atomic>
#include <initializer_list>

namespace
{
    // A dispatch of its own, apart from the engine-wide instance.
    struct PrivateDispatchFixture
    {
        TransformChangeDispatch dispatch;
    };

    struct TestBatchJobData
    {
        std::atomic<int> counter{ 0 };
    };

    // Counts the batches handed out; runs on job worker threads.
    void TestBatchJob(TestBatchJobData* data, unsigned, const TransformAccessReadOnly*, const uint64_t*, unsigned)
    {
        data->counter.fetch_add(1);
    }

    // The size of changed equals the number of expected transforms, and each
    // of them is in it at its current access.
    void CheckChangedArray(const dynamic_array<TransformAccessReadOnly>& changed, std::initializer_list<Transform*> expected,
        UnitTest::CheckSite site)
    {
        if (!UnitTest::CheckEqual(site, int(expected.size()), changed.size()))
            UNITTEST_BREAK_ON_FAILURE();
        for (Transform* transform : expected)
        {
            const TransformAccessReadOnly access = transform->GetTransformAccess();
            bool found = false;
            for (const TransformAccessReadOnly& entry : changed)
                found = found || entry == access;
            if (!found)
            {
                UnitTest::detail::ReportCheckFailure(site, "Transform was not in changed array");
                UNITTEST_BREAK_ON_FAILURE();
            }
        }
    }

    // Collects the system's changes through the fixture and checks them
    // against the listed transforms, all failures at the caller's line.
    void ExpectChanged(TransformFixture& fixture, TransformChangeSystemHandle system, std::initializer_list<Transform*> expected,
        UnitTest::CheckSite site)
    {
        dynamic_array<TransformAccessReadOnly> changed(kMemTempJobAlloc);
        fixture.GetChangedTransformsAndSetupDebug(system, changed);
        CheckChangedArray(changed, expected, site);
    }

    // Three permanent-interest systems on the engine-wide dispatch, for
    // Transform, RectTransform and MeshRenderer, registered before the two
    // game objects exist; each game object holds only its transform.
    struct PermanentInterestFixture : public TestFixtureBase, public TransformAndRectTransformObjects
    {
        TransformChangeSystemHandle kTransformSystem;
        TransformChangeSystemHandle kRectTransformSystem;
        TransformChangeSystemHandle kMeshRendererSystem;

        PermanentInterestFixture()
        {
            TransformChangeDispatch& dispatch = *TransformChangeDispatch::gTransformChangeDispatch;
            kTransformSystem = dispatch.RegisterPermanentInterestSystem("kTransformSystem", TypeOf<Transform>(), 7);
            kRectTransformSystem = dispatch.RegisterPermanentInterestSystem("kRectTransformSystem", TypeOf<UI::RectTransform>(), 7);
            kMeshRendererSystem = dispatch.RegisterPermanentInterestSystem("kMeshRendererSystem", TypeOf<MeshRenderer>(), 7);
            CreateObjects();
        }

        ~PermanentInterestFixture()
        {
            DestroyObjects();
            TransformChangeDispatch& dispatch = *TransformChangeDispatch::gTransformChangeDispatch;
            dispatch.UnregisterSystem(kTransformSystem);
            dispatch.UnregisterSystem(kRectTransformSystem);
            dispatch.UnregisterSystem(kMeshRendererSystem);
        }

        void MoveAlongX()
        {
            m_transform->SetPosition(m_transform->GetPosition() + Vector3f(1, 0, 0));
        }
    };
}

#define CHECK_CHANGED(system, ...) ExpectChanged(*this, system, { __VA_ARGS__ }, UNITTEST_CHECK_SITE())
#define CHECK_NOTHING_CHANGED(system) ExpectChanged(*this, system, {}, UNITTEST_CHECK_SITE())

UNIT_TEST_SUITE(TransformChangeDispatch)
{
    // parent (center (childA, childB), sibling), every transform interested
    // in the single-kind, local and physics-animation systems, childB also in
    // kSystemTRS; nothing pending when a body starts.
    struct TRSPropagationTestFixture : public TransformFixture
    {
        TransformChangeSystemHandle kSystemLocalTRS;
        TransformChangeSystemHandle kSystemPhysicsAnimation;
        Transform* transforms[5];
        Transform*& parent;
        Transform*& center;
        Transform*& childA;
        Transform*& childB;
        Transform*& sibling;
        TransformAccess centerAccess;
        Vector3f position0, position1;
        Quaternionf rotation0, rotation1;
        Vector3f scale0, scale1;
        math::float3 simdPosition0, simdPosition1;
        math::float4 simdRotation0, simdRotation1;
        math::float3 simdScale0, simdScale1;

        TRSPropagationTestFixture()
            : transforms()
            , parent(transforms[0]), center(transforms[1]), childA(transforms[2]), childB(transforms[3]), sibling(transforms[4])
            , position0(0, 0, 0), position1(1, 0, 0)
            , rotation0(0, 0, 0, 1), rotation1(0, 1, 2, 3)
            , scale0(1, 1, 1), scale1(0.5f, 0.5f, 0.5f)
            , simdPosition0(0, 0, 0), simdPosition1(1, 0, 0)
            , simdRotation0(0, 0, 0, 1), simdRotation1(0, 1, 2, 3)
            , simdScale0(1, 1, 1), simdScale1(0.5f, 0.5f, 0.5f)
        {
            kSystemLocalTRS = dispatch.RegisterSystem("kSystemLocalTRS", TransformChangeDispatch::kInterestLocalTRS);
            systems.push_back(kSystemLocalTRS);
            kSystemPhysicsAnimation = dispatch.RegisterSystem("kSystemPhysicsAnimation", TransformChangeDispatch::kInterestPhysicsAnimation);
            systems.push_back(kSystemPhysicsAnimation);

            const char* const names[] = { "parent", "center", "childA", "childB", "sibling" };
            for (int i = 0; i < 5; ++i)
                transforms[i] = MakeTransform(names[i]);
            center->SetParent(parent, Transform::kKeepWorldPose);
            childA->SetParent(center, Transform::kKeepWorldPose);
            childB->SetParent(center, Transform::kKeepWorldPose);
            sibling->SetParent(parent, Transform::kKeepWorldPose);

            for (Transform* transform : transforms)
            {
                transform->SetLocalPosition(position0);
                transform->SetLocalRotation(rotation0);
                transform->SetLocalScale(scale0);
                transform->SetIsDispatchInterested(kSystemT, true);
                transform->SetIsDispatchInterested(kSystemR, true);
                transform->SetIsDispatchInterested(kSystemS, true);
                transform->SetIsDispatchInterested(kSystemLocalTRS, true);
                transform->SetIsDispatchInterested(kSystemPhysicsAnimation, true);
            }
            childB->SetIsDispatchInterested(kSystemTRS, true);
            centerAccess = center->GetTransformAccess();
        }

        // What a change of center's own local value reaches, with the
        // physics-animation system given as an extra system or not.
        void ExpectPositionChangeReported(bool extraSystem, UnitTest::CheckSite site)
        {
            ExpectChanged(*this, kSystemT, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemLocalTRS, { center }, site);
            if (extraSystem)
                ExpectChanged(*this, kSystemPhysicsAnimation, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemTRS, { childB }, site);
        }
        void ExpectRotationChangeReported(bool extraSystem, UnitTest::CheckSite site)
        {
            ExpectChanged(*this, kSystemT, { childA, childB }, site);
            ExpectChanged(*this, kSystemR, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemLocalTRS, { center }, site);
            if (extraSystem)
                ExpectChanged(*this, kSystemPhysicsAnimation, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemTRS, { childB }, site);
        }
        void ExpectScaleChangeReported(bool extraSystem, UnitTest::CheckSite site)
        {
            ExpectChanged(*this, kSystemT, { childA, childB }, site);
            ExpectChanged(*this, kSystemR, { childA, childB }, site);
            ExpectChanged(*this, kSystemS, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemLocalTRS, { center }, site);
            if (extraSystem)
                ExpectChanged(*this, kSystemPhysicsAnimation, { center, childA, childB }, site);
            ExpectChanged(*this, kSystemTRS, { childB }, site);
        }
        // childB re-parented: it alone, to the world-space systems.
        void ExpectReparentReported(UnitTest::CheckSite site)
        {
            ExpectChanged(*this, kSystemT, { childB }, site);
            ExpectChanged(*this, kSystemR, { childB }, site);
            ExpectChanged(*this, kSystemS, { childB }, site);
            ExpectChanged(*this, kSystemTRS, { childB }, site);
        }
    };

    TEST_FIXTURE(PrivateDispatchFixture, MaxSystems_AreSupported_OneMoreFails)
    {
        for (int i = 0; i < 64; ++i)
            dispatch.RegisterSystem(Format("System%d", i).c_str(), 7);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, Format("Only up to %d systems are supported in TransformChangeDispatch", 64).c_str());
        dispatch.RegisterSystem(Format("System%d", 64).c_str(), 7);
    }

    TEST_FIXTURE(PrivateDispatchFixture, WithNoTransforms_GetChangedTransforms_ReturnsEmptyList)
    {
        const TransformChangeSystemHandle system = dispatch.RegisterSystem("system", TransformChangeDispatch::kInterestTRS);
        dynamic_array<TransformAccessReadOnly> changed(kMemDynamicArray);
        dispatch.GetAndClearChangedTransforms(system, changed, nullptr);
        CHECK_EQUAL(0, changed.size());
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithOneSystem_ReturnsInterestedSystem)
    {
        const TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK_EQUAL(system.Mask(), dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithMultipleSystems_ReturnsCorrectSystems)
    {
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        const TransformChangeSystemHandle system2 = dispatch.RegisterSystem("system2", 7);
        const TransformChangeSystemHandle system3 = dispatch.RegisterSystem("system3", 7);
        CHECK_EQUAL(system1.Mask() | system2.Mask() | system3.Mask(), dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithMultipleDifferentSystems_ReturnsCorrectSystems)
    {
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        const TransformChangeSystemHandle system2 = dispatch.RegisterSystem("system2", 7);
        const TransformChangeSystemHandle system3 = dispatch.RegisterSystem("system3", 8);
        CHECK_EQUAL(system1.Mask() | system2.Mask(), dispatch.GetChangeMaskForInterest(7));
        CHECK_EQUAL(system3.Mask(), dispatch.GetChangeMaskForInterest(8));
    }

    TEST_FIXTURE(PrivateDispatchFixture, RegisteredSystem_CanBe_Unregistered)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK_EQUAL(system.Mask(), dispatch.GetChangeMaskForInterest(7));
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(0u, dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterSystem_DoesClear_SystemIndex)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK(system.index != TransformChangeSystemHandle::kInvalidIndex);
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system.index);
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterSystem_DoubleUnregister_DoesNothing)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        dispatch.UnregisterSystem(system);
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system.index);
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterFreesIndex)
    {
        TransformChangeSystemHandle system0;
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system0.index);
        system0 = dispatch.RegisterSystem("system0", 7);
        CHECK_EQUAL(0u, system0.index);
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        CHECK_EQUAL(1u, system1.index);
        dispatch.UnregisterSystem(system0);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system0.index);
        system0 = dispatch.RegisterSystem("system0", 7);
        CHECK_EQUAL(0u, system0.index);
    }

    TEST_FIXTURE(TransformFixture, GetAndClearChangedAsBatchedJobs_WithNoTransformsRegistered_RunsNoJobs)
    {
        TestBatchJobData data;
        dispatch.GetAndClearChangedAsBatchedJobs_Internal(kSystemTRS.Mask(), TestBatchJob, &data, nullptr);
        CHECK_EQUAL(0, data.counter.load());
    }

    TEST_FIXTURE(TransformFixture, GetAndClearChangedAsBatchedJobs_WithTransformsRegistered_RunsNoJobs)
    {
        Transform* transform = MakeTransform("transform", false);
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemTRS, true);
        TestBatchJobData data;
        dispatch.GetAndClearChangedAsBatchedJobs_Internal(kSystemTRS.Mask(), TestBatchJob, &data, nullptr);
        CHECK_EQUAL(0, data.counter.load());
        DestroyGameObjectClearInterests(transform);
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalPosition_WhenChangingPosition_PropagatesChangesCorrectly)
    {
        center->SetLocalPosition(position1);
        ExpectPositionChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalPosition_WhenNotChangingPosition_PropagatesChangesCorrectly)
    {
        center->SetLocalPosition(position0);
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalT_WhenChangingPosition_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalT(centerAccess, simdPosition1, 0);
        center->QueueChanges();
        ExpectPositionChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalT_WhenChangingPosition_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalT(centerAccess, simdPosition1, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectPositionChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalT_WhenNotChangingPosition_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalT(centerAccess, simdPosition0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalRotation_WhenChangingRotation_PropagatesChangesCorrectly)
    {
        center->SetLocalRotation(rotation1);
        ExpectRotationChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalRotation_WhenNotChangingRotation_PropagatesChangesCorrectly)
    {
        center->SetLocalRotation(rotation0);
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalR_WhenChangingRotation_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalR(centerAccess, simdRotation1, 0);
        center->QueueChanges();
        ExpectRotationChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalR_WhenChangingRotation_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalR(centerAccess, simdRotation1, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectRotationChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalR_WhenNotChangingRotation_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalR(centerAccess, simdRotation0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalScale_WhenChangingScale_PropagatesChangesCorrectly)
    {
        center->SetLocalScale(scale1);
        ExpectScaleChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalScale_WhenNotChangingScale_PropagatesChangesCorrectly)
    {
        center->SetLocalScale(scale0);
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalS_WhenChangingScale_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalS(centerAccess, simdScale1, 0);
        center->QueueChanges();
        ExpectScaleChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalS_WhenChangingScale_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalS(centerAccess, simdScale1, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectScaleChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalS_WhenNotChangingScale_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalS(centerAccess, simdScale0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTR_WhenChangingPosition_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTR(centerAccess, simdPosition1, simdRotation0, 0);
        center->QueueChanges();
        ExpectPositionChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTR_WhenChangingPosition_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTR(centerAccess, simdPosition1, simdRotation0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectPositionChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTR_WhenChangingRotation_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTR(centerAccess, simdPosition0, simdRotation1, 0);
        center->QueueChanges();
        ExpectRotationChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTR_WhenChangingRotation_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTR(centerAccess, simdPosition0, simdRotation1, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectRotationChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTR_WhenNotChangingAnything_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTR(centerAccess, simdPosition0, simdRotation0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingPosition_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition1, simdRotation0, simdScale0, 0);
        center->QueueChanges();
        ExpectPositionChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingPosition_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition1, simdRotation0, simdScale0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectPositionChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingRotation_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition0, simdRotation1, simdScale0, 0);
        center->QueueChanges();
        ExpectRotationChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingRotation_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition0, simdRotation1, simdScale0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectRotationChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingScale_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition0, simdRotation0, simdScale1, 0);
        center->QueueChanges();
        ExpectScaleChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenChangingScale_WithExtraSystem_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition0, simdRotation0, simdScale1, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
        ExpectScaleChangeReported(true, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetLocalTRS_WhenNotChangingAnything_PropagatesChangesCorrectly)
    {
        TransformInternal::SetLocalTRS(centerAccess, simdPosition0, simdRotation0, simdScale0, kSystemPhysicsAnimation.Mask());
        center->QueueChanges();
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetParent_WhenKeepingGlobalPosition_PropagatesChangesCorrectly)
    {
        childB->SetParent(sibling, Transform::kKeepWorldPose);
        ExpectReparentReported(UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SetParent_WhenKeepingLocalPosition_PropagatesChangesCorrectly)
    {
        childB->SetParent(sibling, Transform::kKeepLocalPose);
        ExpectReparentReported(UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TRSPropagationTestFixture, SendTransformChangedScale_PropagatesChangesCorrectly)
    {
        center->SendTransformChangedScale();
        ExpectScaleChangeReported(false, UNITTEST_CHECK_SITE());
    }

    TEST_FIXTURE(TransformFixture, DispatchInterestAndChangeMaintenance)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        child->SetParent(parent, Transform::kKeepWorldPose);
        parent->SetPosition(Vector3f(4, 5, 6));
        parent->SetIsDispatchInterested(kSystemTRS, true);
        child->SetIsDispatchInterested(kSystemTRS, true);
        CHECK_NOTHING_CHANGED(kSystemTRS);

        parent->SetPosition(Vector3f(5, 6, 7));
        child->SetIsDispatchInterested(kSystemTRS, false);
        CHECK_CHANGED(kSystemTRS, parent);
    }

    TEST_FIXTURE(TransformFixture, DispatchChangeIsTransferredToNewHierarchy)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child = MakeTransform("child");
        parent->SetIsDispatchInterested(kSystemTRS, true);
        child->SetIsDispatchInterested(kSystemTRS, true);
        child->SetParent(parent, Transform::kKeepWorldPose);
        CHECK_CHANGED(kSystemTRS, child);

        parent->SetPosition(Vector3f(4, 5, 6));
        CHECK_CHANGED(kSystemTRS, parent, child);

        parent->SetPosition(Vector3f(7, 8, 9));
        child->SetParent(nullptr, Transform::kKeepWorldPose);
        CHECK_CHANGED(kSystemTRS, child, parent);
    }

    TEST_FIXTURE(TransformFixture, TransformChangeDispatch_SetParentSameHierarchy)
    {
        Transform* parent = MakeTransform("parent", false);
        Transform* child = MakeTransform("child", false);
        Transform* child2 = MakeTransform("child2", false);
        parent->SetParent(nullptr, Transform::kKeepWorldPose);
        child->SetParent(parent, Transform::kKeepWorldPose);
        child2->SetParent(child, Transform::kKeepWorldPose);
        for (Transform* transform : { parent, child, child2 })
            transform->SetIsDispatchInterested(kSystemTRS, true);
        CHECK_NOTHING_CHANGED(kSystemTRS);

        child2->SetParent(parent, Transform::kKeepWorldPose);
        CHECK_CHANGED(kSystemTRS, child2);
        DestroyGameObjectClearInterests(parent);
    }

    TEST_FIXTURE(TransformFixture, TransformChangeDispatch_SetCapacityDoesNotRemoveFromDispatch)
    {
        Transform* parent = MakeTransform("parent", false);
        Transform* child = MakeTransform("child", false);
        child->SetParent(parent, Transform::kKeepWorldPose);
        parent->SetIsDispatchInterested(kSystemTRS, true);
        child->SetIsDispatchInterested(kSystemTRS, true);
        CHECK_NOTHING_CHANGED(kSystemTRS);

        parent->SetPosition(Vector3f(1, 1, 1));
        parent->SetHierarchyCapacity(97);
        CHECK_CHANGED(kSystemTRS, parent, child);
        DestroyGameObjectClearInterests(parent);
    }

    TEST_FIXTURE(TransformFixture, TransformChangeDispatch_SystemWithMultipleInterests)
    {
        Transform* parent = MakeTransform("parent", false);
        Transform* child = MakeTransform("child", false);
        Transform* child2 = MakeTransform("child2", false);
        parent->SetHierarchyCapacity(3);
        for (Transform* transform : { parent, child, child2 })
            transform->SetIsDispatchInterested(kSystemRS, true);
        CHECK_NOTHING_CHANGED(kSystemRS);

        parent->SetLocalScale(Vector3f(1, 2, 3));
        CHECK_CHANGED(kSystemRS, parent);

        child->SetParent(parent, Transform::kKeepWorldPose);
        CHECK_CHANGED(kSystemRS, child);

        child->SetLocalScale(Vector3f(1, 2, 3));
        child2->SetParent(parent, Transform::kKeepWorldPose);
        CHECK_CHANGED(kSystemRS, child, child2);
        DestroyGameObjectClearInterests(parent);
    }

    TEST_FIXTURE(TransformFixture, LargeHierarchiesReportAllChangedTransforms)
    {
        Transform* roots[2];
        for (Transform*& root : roots)
        {
            root = MakeTransform("parent", false);
            for (int i = 0; i < 500; ++i)
            {
                Transform* child = MakeTransform("child", false);
                child->SetParent(root, Transform::kKeepWorldPose);
                dispatch.SetSystemInterested(child->GetTransformAccess(), kSystemTRS, true);
            }
        }
        ExpectDispatchNothingChanged();
        for (Transform* root : roots)
            root->SetPosition(Vector3f(1, 1, 1));
        dynamic_array<TransformAccessReadOnly> changed(kMemDynamicArray);
        dispatch.GetAndClearChangedTransforms(kSystemTRS, changed, nullptr);
        CHECK_EQUAL(1000u, changed.size());
        for (Transform* root : roots)
            DestroyGameObjectClearInterests(root);
    }

    TEST_FIXTURE(TransformFixture, MightChangesExist_WithNoTransformsRegistered_ReturnsFalse)
    {
        CHECK(!dispatch.MightChangesExist(kSystemT.Mask()));
    }

    TEST_FIXTURE(TransformFixture, MightChangesExist_WithNoTransformsChanged_ReturnsFalse)
    {
        Transform* transform = MakeTransform("transform");
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemT, true);
        CHECK(!dispatch.MightChangesExist(kSystemT.Mask()));
    }

    TEST_FIXTURE(TransformFixture, MightChangesExist_WithTransformChanged_WithInterestRegistered_ReturnsTrue)
    {
        Transform* transform = MakeTransform("transform");
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemT, true);
        transform->SetPosition(Vector3f(1, 1, 1));
        CHECK(dispatch.MightChangesExist(kSystemT.Mask()));
        dispatch.CheckAndClearChangedForMultipleSystems(kSystemT.Mask(), nullptr);
    }

    TEST_FIXTURE(TransformFixture, MightChangesExist_WithTransformChanged_WithoutInterestRegistered_ReturnsFalse)
    {
        Transform* transform = MakeTransform("transform");
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemR, true);
        transform->SetPosition(Vector3f(1, 1, 1));
        CHECK(!dispatch.MightChangesExist(kSystemR.Mask()));
    }

    TEST_FIXTURE(TransformFixture, DidScheduleTransformJob_RegistersHierarchyInterestsAsPossibleChanges)
    {
        skipUnnecessaryHierarchiesCheck = true;
        Transform* transform = MakeTransform("transform");
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemR, true);
        dispatch.DidScheduleTransformJob(JobFence(), *transform->GetTransformAccess().hierarchy);
        CHECK(!dispatch.MightChangesExist(kSystemT.Mask()));
        CHECK(dispatch.MightChangesExist(kSystemR.Mask()));
    }

    TEST_FIXTURE(TransformFixture, CheckAndClearChanged_RemovesPossibleChangesForSystem)
    {
        Transform* transform = MakeTransform("transform");
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemT, true);
        dispatch.SetSystemInterested(transform->GetTransformAccess(), kSystemTRS, true);
        transform->SetPosition(Vector3f(1, 1, 1));
        dispatch.CheckAndClearChangedForMultipleSystems(kSystemT.Mask(), nullptr);
        dispatch.CheckAndClearChangedForMultipleSystems(kSystemTRS.Mask(), nullptr);
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForBaseType_IsSetForBaseType)
    {
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForBaseType_IsSetForDerivedType)
    {
        CHECK(TransformChangeDispatch::GetSystemInterested(m_rectTransform->GetTransformAccess(), kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForDerivedType_IsNotSetForBaseType)
    {
        CHECK(!TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kRectTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForDerivedType_IsSetForDerivedType)
    {
        CHECK(TransformChangeDispatch::GetSystemInterested(m_rectTransform->GetTransformAccess(), kRectTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_SetWhenDeactivated)
    {
        m_gameObject->Deactivate(kDeactivateNormal);
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenHierarchyRebuilt_IsStillSet)
    {
        m_transform->RebuildTransformHierarchy_UnitTestsOnly();
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentAdded_IsSetCorrectly)
    {
        AddComponent(*m_gameObject, "MeshRenderer", NULL);
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kTransformSystem));
        CHECK(!TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kRectTransformSystem));
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kMeshRendererSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentRemoved_IsSetCorrectly)
    {
        Ozmar::Component* renderer = AddComponent(*m_gameObject, "MeshRenderer", NULL);
        DestroyObjectHighLevel(renderer, false);
        CHECK(TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kTransformSystem));
        CHECK(!TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kRectTransformSystem));
        CHECK(!TransformChangeDispatch::GetSystemInterested(m_transform->GetTransformAccess(), kMeshRendererSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentAdded_LeavesChangedSystemsAlone)
    {
        MoveAlongX();
        AddComponent(*m_gameObject, "MeshRenderer", NULL);
        CHECK(TransformInternal::HasTransformChanged(m_transform->GetTransformAccess(), kTransformSystem.Mask()));
        CHECK(!TransformInternal::HasTransformChanged(m_transform->GetTransformAccess(), kMeshRendererSystem.Mask()));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentRemoved_ClearsRemovedChangedSystems)
    {
        Ozmar::Component* renderer = AddComponent(*m_gameObject, "MeshRenderer", NULL);
        MoveAlongX();
        DestroyObjectHighLevel(renderer, false);
        CHECK(TransformInternal::HasTransformChanged(m_transform->GetTransformAccess(), kTransformSystem.Mask()));
        CHECK(!TransformInternal::HasTransformChanged(m_transform->GetTransformAccess(), kMeshRendererSystem.Mask()));
    }
}

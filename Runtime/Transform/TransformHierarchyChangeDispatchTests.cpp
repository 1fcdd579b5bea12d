#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformTestFixture.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <initializer_list>

namespace
{
    // A dispatcher of its own with all 31 slots free; never touches the
    // engine-wide one.
    struct RegistrationFixture
    {
        static void Callback(const TransformAccess*, uint32_t) {}

        TransformHierarchyChangeDispatch m_Dispatch;
    };

    void ReportFailure(const core::string& text)
    {
        UnitTest::detail::CurrentResults().OnTestFailure(**UnitTest::CurrentTest::Details(), text.c_str());
        UNITTEST_BREAK_ON_FAILURE();
    }

    Transform* TransformAt(const TransformAccess& access)
    {
        return access.hierarchy->transformPointers[access.index];
    }

    // One system per change kind on the engine-wide dispatcher. Each accepts
    // exactly the game objects a test declared for it, in any order and over
    // any number of calls; tear-down reports what was declared and never came.
    struct DispatchFixture : public TestFixtureBase
    {
        TransformHierarchyChangeSystemHandle kSystemTransformAccess;
        TransformHierarchyChangeSystemHandle kSystemChildHierarchy;
        TransformHierarchyChangeSystemHandle kSystemParentHierarchy;
        TransformHierarchyChangeSystemHandle kSystemDestruction;
        TransformHierarchyChangeSystemHandle kSystemReplacement;
        TransformHierarchyChangeSystemHandle kSystemHierarchyClear;
        dynamic_array<TransformHierarchyChangeSystemHandle> m_Systems;
        dynamic_array<const GameObject*> m_ExpectedReports[TransformHierarchyChangeDispatch::kMaxSystems];

        static DispatchFixture* gCurrentFixture;

        DispatchFixture() : m_Systems(kMemDynamicArray)
        {
            gCurrentFixture = this;
            struct Registration
            {
                TransformHierarchyChangeSystemHandle* handle;
                const char* name;
                uint32_t interest;
                TransformHierarchyChangeDispatch::SystemCallback callback;
            };
            const Registration registrations[] = {
                { &kSystemTransformAccess, "kSystemTransformAccess", TransformHierarchyChangeDispatch::kInterestTransformAccess, HandleTransformAccessChanges },
                { &kSystemChildHierarchy, "kSystemChildHierarchy", TransformHierarchyChangeDispatch::kInterestChildHierarchy, HandleChildHierarchyChanges },
                { &kSystemParentHierarchy, "kSystemParentHierarchy", TransformHierarchyChangeDispatch::kInterestParentHierarchy, HandleParentHierarchyChanges },
                { &kSystemDestruction, "kSystemDestruction", TransformHierarchyChangeDispatch::kInterestDestruction, HandleDestructionChanges },
                { &kSystemReplacement, "kSystemReplacement", TransformHierarchyChangeDispatch::kInterestReplacement, HandleReplacementChanges },
                { &kSystemHierarchyClear, "kSystemHierarchyClear", TransformHierarchyChangeDispatch::kInterestHierarchyClear, HandleHierarchyClearChanges },
            };
            for (const Registration& registration : registrations)
            {
                *registration.handle = gTransformHierarchyChangeDispatch->RegisterSystem(registration.name, registration.interest, registration.callback);
                m_Systems.push_back(*registration.handle);
            }
        }

        ~DispatchFixture()
        {
            for (TransformHierarchyChangeSystemHandle& system : m_Systems)
            {
                if (system.IsValid())
                {
                    for (const GameObject* gameObject : m_ExpectedReports[system.index])
                        ReportFailure(Format("Expected transform %s not reported for system %s", gameObject->GetName(),
                            gTransformHierarchyChangeDispatch->GetSystemName(system)));
                }
                gTransformHierarchyChangeDispatch->UnregisterSystem(system);
            }
            Transform::RemoveDeregisteredChangeSystemsFromAllTransforms();
            gCurrentFixture = nullptr;
            for (dynamic_array<const GameObject*>& expected : m_ExpectedReports)
                expected.clear_dealloc();
            m_Systems.clear_dealloc();
        }

        Transform* MakeTransform(const char* name, bool trackForCleanup = true)
        {
            return NewTestTransform(*this, name, trackForCleanup);
        }

        // A tracked transform under parent, keeping its world pose.
        Transform* MakeChild(const char* name, Transform* parent)
        {
            Transform* transform = MakeTransform(name);
            transform->SetParent(parent, Transform::kKeepWorldPose);
            return transform;
        }

        // Each listed transform once more expected for system.
        void ExpectReports(const TransformHierarchyChangeSystemHandle& system, std::initializer_list<Transform*> transforms)
        {
            for (Transform* transform : transforms)
                m_ExpectedReports[system.index].push_back(transform->GetGameObjectPtr());
        }

        void SetInterestedInAll(std::initializer_list<Transform*> transforms)
        {
            for (Transform* transform : transforms)
            {
                for (const TransformHierarchyChangeSystemHandle& system : m_Systems)
                    transform->SetIsHierarchyDispatchInterested(system, true);
            }
        }

        void HandleHierarchyChanges(const TransformHierarchyChangeSystemHandle& system, const TransformAccess* transforms, uint32_t count)
        {
            dynamic_array<const GameObject*>& expected = m_ExpectedReports[system.index];
            for (uint32_t i = 0; i < count; ++i)
            {
                const GameObject* gameObject = TransformAt(transforms[i])->GetGameObjectPtr();
                size_t found = 0;
                while (found < expected.size() && expected[found] != gameObject)
                    ++found;
                if (found == expected.size())
                {
                    ReportFailure(Format("Unexpected transform %s reported for system %s", gameObject ? gameObject->GetName() : "",
                        gTransformHierarchyChangeDispatch->GetSystemName(system)));
                    continue;
                }
                expected[found] = expected.back();
                expected.resize_uninitialized(expected.size() - 1);
            }
        }

        static void HandleTransformAccessChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemTransformAccess, transforms, count);
        }
        static void HandleChildHierarchyChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemChildHierarchy, transforms, count);
        }
        static void HandleParentHierarchyChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemParentHierarchy, transforms, count);
        }
        static void HandleDestructionChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemDestruction, transforms, count);
        }
        static void HandleReplacementChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemReplacement, transforms, count);
        }
        // The block is about to be dropped: its transforms lose the
        // fixture's bits, so the rebuild that restores it reports nothing.
        static void HandleHierarchyClearChanges(const TransformAccess* transforms, uint32_t count)
        {
            gCurrentFixture->HandleHierarchyChanges(gCurrentFixture->kSystemHierarchyClear, transforms, count);
            for (uint32_t i = 0; i < count; ++i)
            {
                for (const TransformHierarchyChangeSystemHandle& system : gCurrentFixture->m_Systems)
                    TransformAt(transforms[i])->SetIsHierarchyDispatchInterested(system, false);
            }
        }
    };

    DispatchFixture* DispatchFixture::gCurrentFixture = nullptr;

    // Three permanent-interest systems, for Transform, RectTransform and
    // MeshRenderer, registered before the two game objects exist; each game
    // object holds only its transform. Only interest bits are read.
    struct PermanentInterestFixture : public TestFixtureBase, public TransformAndRectTransformObjects
    {
        TransformHierarchyChangeSystemHandle kTransformSystem;
        TransformHierarchyChangeSystemHandle kRectTransformSystem;
        TransformHierarchyChangeSystemHandle kMeshRendererSystem;

        static void IgnoreTransformAccessChanges(const TransformAccess*, uint32_t) {}

        PermanentInterestFixture()
        {
            const uint32_t interest = TransformHierarchyChangeDispatch::kInterestTransformAccess;
            kTransformSystem = gTransformHierarchyChangeDispatch->RegisterPermanentInterestSystem("kTransformSystem",
                TypeOf<Transform>(), interest, IgnoreTransformAccessChanges);
            kRectTransformSystem = gTransformHierarchyChangeDispatch->RegisterPermanentInterestSystem("kRectTransformSystem",
                TypeOf<UI::RectTransform>(), interest, IgnoreTransformAccessChanges);
            kMeshRendererSystem = gTransformHierarchyChangeDispatch->RegisterPermanentInterestSystem("kMeshRendererSystem",
                TypeOf<MeshRenderer>(), interest, IgnoreTransformAccessChanges);
            CreateObjects();
        }

        ~PermanentInterestFixture()
        {
            DestroyObjects();
            gTransformHierarchyChangeDispatch->UnregisterSystem(kTransformSystem);
            gTransformHierarchyChangeDispatch->UnregisterSystem(kRectTransformSystem);
            gTransformHierarchyChangeDispatch->UnregisterSystem(kMeshRendererSystem);
        }

        bool Interested(const Transform* transform, const TransformHierarchyChangeSystemHandle& system) const
        {
            return TransformHierarchyChangeDispatch::GetSystemInterested(transform->GetTransformAccess(), system);
        }
    };

    // One destruction system that drops the bit of every transform reported
    // to it; the unload tests pass when unloading logs nothing.
    struct UnloadFixture : public TestFixtureBase
    {
        TransformHierarchyChangeSystemHandle kSystemDestruction;

        static UnloadFixture* gCurrentFixture;

        UnloadFixture()
        {
            gCurrentFixture = this;
            kSystemDestruction = gTransformHierarchyChangeDispatch->RegisterSystem("kSystemDestruction",
                TransformHierarchyChangeDispatch::kInterestDestruction, HandleDestructionChanges);
        }

        ~UnloadFixture()
        {
            gTransformHierarchyChangeDispatch->UnregisterSystem(kSystemDestruction);
            gCurrentFixture = nullptr;
        }

        static void HandleDestructionChanges(const TransformAccess* transforms, uint32_t count)
        {
            for (uint32_t i = 0; i < count; ++i)
                TransformAt(transforms[i])->SetIsHierarchyDispatchInterested(gCurrentFixture->kSystemDestruction, false);
        }

        // An interested transform on its own game object, both unloaded by
        // the test.
        Transform* MakeInterestedTransform(const char* name)
        {
            Transform* transform = NewTestTransform(*this, name, false);
            transform->SetIsHierarchyDispatchInterested(kSystemDestruction, true);
            return transform;
        }
    };

    UnloadFixture* UnloadFixture::gCurrentFixture = nullptr;

    constexpr uint32_t kTransformAccess = TransformHierarchyChangeDispatch::kInterestTransformAccess;
    constexpr uint32_t kChildHierarchy = TransformHierarchyChangeDispatch::kInterestChildHierarchy;
}

UNIT_TEST_SUITE(TransformHierarchyChangeDispatch)
{
    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemHandleIsInvalid_ReturnsFalse)
    {
        TransformHierarchyChangeSystemHandle system;
        system.index = TransformHierarchyChangeSystemHandle::kInvalidIndex;
        CHECK(!m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemNotRegistered_ReturnsFalse)
    {
        TransformHierarchyChangeSystemHandle system;
        system.index = 0;
        CHECK(!m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemRegistered_ReturnsTrue)
    {
        const TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        CHECK(m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, RegisterSystem_ReturnsUniqueHandle)
    {
        const TransformHierarchyChangeSystemHandle systemA = m_Dispatch.RegisterSystem("systemA", 1, Callback);
        const TransformHierarchyChangeSystemHandle systemB = m_Dispatch.RegisterSystem("systemB", 1, Callback);
        CHECK(systemA.index != systemB.index);
    }

    TEST_FIXTURE(RegistrationFixture, UnregisterSystem_ClearsSystemRegistration)
    {
        TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        const TransformHierarchyChangeSystemHandle oldSystem = system;
        m_Dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformHierarchyChangeSystemHandle::kInvalidIndex, system.index);
        CHECK(oldSystem.index != TransformHierarchyChangeSystemHandle::kInvalidIndex);
        CHECK(!m_Dispatch.IsRegisteredSystem(oldSystem));
    }

    TEST_FIXTURE(RegistrationFixture, RegisterSystem_ReusesUnregisteredHandles)
    {
        TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        const uint32_t index = system.index;
        m_Dispatch.UnregisterSystem(system);
        const TransformHierarchyChangeSystemHandle newSystem = m_Dispatch.RegisterSystem("newSystem", 1, Callback);
        CHECK_EQUAL(index, newSystem.index);
    }

    TEST_FIXTURE(DispatchFixture, GetSystemInterested_ReturnsFalseForFreshTransform)
    {
        const TransformAccess access = MakeTransform("A")->GetTransformAccess();
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemTransformAccess));
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemChildHierarchy));
    }

    TEST_FIXTURE(DispatchFixture, SetSystemInterested_WhenInterestDisabled_EnablesInterest)
    {
        const TransformAccess access = MakeTransform("A")->GetTransformAccess();
        TransformHierarchyChangeDispatch::SetSystemInterested(access, kSystemTransformAccess, true);
        CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemTransformAccess));
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemChildHierarchy));
    }

    TEST_FIXTURE(DispatchFixture, SetSystemInterested_WhenInterestEnabled_DisablesInterest)
    {
        const TransformAccess access = MakeTransform("A")->GetTransformAccess();
        TransformHierarchyChangeDispatch::SetSystemInterested(access, kSystemTransformAccess, true);
        TransformHierarchyChangeDispatch::SetSystemInterested(access, kSystemTransformAccess, false);
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemTransformAccess));
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(access, kSystemChildHierarchy));
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndAllChildren_WhenNoMatchingInterests_DoesntReport)
    {
        Transform* a = MakeTransform("A");
        a->SetIsHierarchyDispatchInterested(kSystemParentHierarchy, true);
        gTransformHierarchyChangeDispatch->DispatchSelfAndAllChildren(a->GetTransformAccess(), kTransformAccess);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndAllChildren_ReportsSelf)
    {
        Transform* a = MakeTransform("A");
        a->SetIsHierarchyDispatchInterested(kSystemTransformAccess, true);
        ExpectReports(kSystemTransformAccess, { a });
        gTransformHierarchyChangeDispatch->DispatchSelfAndAllChildren(a->GetTransformAccess(), kTransformAccess);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndAllChildren_ReportsInterestedChildren)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        Transform* child2 = MakeChild("child2", parent);
        Transform* child21 = MakeChild("child21", child2);
        SetInterestedInAll({ child1, child11, child21 });
        ExpectReports(kSystemTransformAccess, { child1, child11, child21 });
        gTransformHierarchyChangeDispatch->DispatchSelfAndAllChildren(parent->GetTransformAccess(), kTransformAccess);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndAllChildren_DoesntReportParentsOrSiblings)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child2 = MakeChild("child2", parent);
        SetInterestedInAll({ parent, child1, child2 });
        ExpectReports(kSystemTransformAccess, { child1 });
        gTransformHierarchyChangeDispatch->DispatchSelfAndAllChildren(child1->GetTransformAccess(), kTransformAccess);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndParents_WhenNoMatchingInterests_DoesntReport)
    {
        Transform* a = MakeTransform("A");
        a->SetIsHierarchyDispatchInterested(kSystemParentHierarchy, true);
        gTransformHierarchyChangeDispatch->DispatchSelfAndParents(a->GetTransformAccess(), kChildHierarchy);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndParents_ReportsSelf)
    {
        Transform* a = MakeTransform("A");
        a->SetIsHierarchyDispatchInterested(kSystemChildHierarchy, true);
        ExpectReports(kSystemChildHierarchy, { a });
        gTransformHierarchyChangeDispatch->DispatchSelfAndParents(a->GetTransformAccess(), kChildHierarchy);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndParents_ReportsInterestedParents)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ parent, child11 });
        ExpectReports(kSystemChildHierarchy, { parent, child11 });
        gTransformHierarchyChangeDispatch->DispatchSelfAndParents(child11->GetTransformAccess(), kChildHierarchy);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndParents_DoesntReportChildren)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ child1, child11 });
        ExpectReports(kSystemChildHierarchy, { child1 });
        gTransformHierarchyChangeDispatch->DispatchSelfAndParents(child1->GetTransformAccess(), kChildHierarchy);
    }

    TEST_FIXTURE(DispatchFixture, DispatchSelfAndParents_DoesntReportSiblings)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child2 = MakeChild("child2", parent);
        SetInterestedInAll({ child1, child2 });
        ExpectReports(kSystemChildHierarchy, { child1 });
        gTransformHierarchyChangeDispatch->DispatchSelfAndParents(child1->GetTransformAccess(), kChildHierarchy);
    }

    TEST_FIXTURE(DispatchFixture, SetHierarchyCapacity_WhenNotResizing_ReportsNothing)
    {
        Transform* parent = MakeTransform("parent");
        SetInterestedInAll({ MakeChild("child1", parent) });
        parent->SetHierarchyCapacity(parent->GetHierarchyCapacity());
    }

    TEST_FIXTURE(DispatchFixture, SetHierarchyCapacity_WhenResizing_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        SetInterestedInAll({ child1 });
        ExpectReports(kSystemTransformAccess, { child1 });
        parent->SetHierarchyCapacity(parent->GetHierarchyCapacity() + 1);
    }

    // The receiving block is sized beforehand, so the move itself needs no
    // growth (which would report all of that block's transforms as well).
    TEST_FIXTURE(DispatchFixture, SetParent_WhenReparentingFromRootToHierarchy_ReportsChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeTransform("child1");
        Transform* child11 = MakeChild("child11", child1);
        parent->SetHierarchyCapacity(3);
        SetInterestedInAll({ parent, child1, child11 });
        ExpectReports(kSystemTransformAccess, { child1, child11 });
        ExpectReports(kSystemChildHierarchy, { parent });
        ExpectReports(kSystemParentHierarchy, { child1, child11 });
        child1->SetParent(parent, Transform::kKeepWorldPose);
    }

    TEST_FIXTURE(DispatchFixture, SetParent_WhenReparentingFromHierarchyToRoot_ReportsChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ parent, child1, child11 });
        ExpectReports(kSystemTransformAccess, { child1, child11 });
        ExpectReports(kSystemChildHierarchy, { parent });
        ExpectReports(kSystemParentHierarchy, { child1, child11 });
        child1->SetParent(nullptr, Transform::kKeepWorldPose);
    }

    // parent is on both chains and reported once for each.
    TEST_FIXTURE(DispatchFixture, SetParent_WhenReparentingWithinHierarchy_ReportsChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child2 = MakeChild("child2", parent);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ parent, child1, child11, child2 });
        ExpectReports(kSystemChildHierarchy, { parent, parent, child1, child2 });
        ExpectReports(kSystemParentHierarchy, { child11 });
        child11->SetParent(child2, Transform::kKeepWorldPose);
    }

    TEST_FIXTURE(DispatchFixture, SetParent_WhenReparentingBetweenHierarchies_ReportsChanges)
    {
        Transform* parent1 = MakeTransform("parent1");
        Transform* parent2 = MakeTransform("parent2");
        Transform* child = MakeChild("child", parent2);
        parent1->SetHierarchyCapacity(2);
        SetInterestedInAll({ parent1, parent2, child });
        ExpectReports(kSystemTransformAccess, { child });
        ExpectReports(kSystemChildHierarchy, { parent1, parent2 });
        ExpectReports(kSystemParentHierarchy, { child });
        child->SetParent(parent1, Transform::kKeepWorldPose);
    }

    TEST_FIXTURE(DispatchFixture, SetSiblingIndex_ReportsChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        Transform* child12 = MakeChild("child12", child1);
        Transform* child2 = MakeChild("child2", parent);
        Transform* child21 = MakeChild("child21", child2);
        SetInterestedInAll({ parent, child1, child11, child2, child21 });
        ExpectReports(kSystemChildHierarchy, { parent, child1 });
        child12->SetSiblingIndexInternal(0, true);
    }

    TEST_FIXTURE(DispatchFixture, RebuildTransformHierarchy_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        SetInterestedInAll({ child1 });
        ExpectReports(kSystemTransformAccess, { child1 });
        parent->RebuildTransformHierarchy_UnitTestsOnly();
    }

    // The clear callback drops the fixture's bits, so the rebuild that
    // restores the block for tear-down reports nothing.
    TEST_FIXTURE(DispatchFixture, ClearTransformHierarchyAndApplyToSerializedData_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ parent, child1, child11 });
        ExpectReports(kSystemHierarchyClear, { parent, child1, child11 });
        child1->ClearTransformHierarchyAndApplyToSerializedData();
        if (parent->GetTransformAccessNoSync().hierarchy == nullptr)
            parent->RebuildTransformHierarchy();
    }

    TEST_FIXTURE(DispatchFixture, ChangesReportedWhenTransformDestroyed)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeChild("child1", parent);
        Transform* child11 = MakeChild("child11", child1);
        Transform* child2 = MakeChild("child2", parent);
        Transform* child21 = MakeTransform("child21", false);
        child21->SetParent(child2, Transform::kKeepWorldPose);
        SetInterestedInAll({ parent, child1, child11, child2, child21 });
        ExpectReports(kSystemChildHierarchy, { parent, child2 });
        ExpectReports(kSystemDestruction, { child21 });
        DestroyObjectHighLevel(child21->GetGameObjectPtr(), false);
    }

    TEST_FIXTURE(DispatchFixture, CloneObjectWithParent_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* cloner = MakeTransform("cloner");
        parent->SetIsHierarchyDispatchInterested(kSystemChildHierarchy, true);
        ExpectReports(kSystemChildHierarchy, { parent });
        Object* clone = CloneObject(cloner->GetGameObject(), *parent, false);
        if (clone != NULL && clone->Is<GameObject>())
        {
            TrackForCleanup(clone);
            TrackForCleanup(static_cast<GameObject*>(clone)->QueryComponentByType(TypeOf<Transform>()));
        }
    }

    TEST_FIXTURE(DispatchFixture, InstantiateObjectWithParent_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* cloner = MakeTransform("cloner");
        parent->SetIsHierarchyDispatchInterested(kSystemChildHierarchy, true);
        ExpectReports(kSystemChildHierarchy, { parent });
        Object* clone = InstantiateObject(cloner->GetGameObject(), *parent, Vector3f::zero, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
        if (clone != NULL && clone->Is<GameObject>())
        {
            TrackForCleanup(clone);
            TrackForCleanup(static_cast<GameObject*>(clone)->QueryComponentByType(TypeOf<Transform>()));
        }
    }

    TEST_FIXTURE(DispatchFixture, ReplacingWithRectTransform_ReportsTransformAccessChanges)
    {
        Transform* parent = MakeTransform("parent");
        Transform* child1 = MakeTransform("child1", false);
        TrackForCleanup(child1->GetGameObjectPtr());
        child1->SetParent(parent, Transform::kKeepWorldPose);
        Transform* child11 = MakeChild("child11", child1);
        SetInterestedInAll({ parent, child1, child11 });
        ExpectReports(kSystemReplacement, { child1 });
        Ozmar::Component* component = AddComponent(child1->GetGameObject(), "RectTransform", NULL);
        if (component != NULL)
            TrackForCleanup(component);
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForBaseType_IsSetForBaseType)
    {
        CHECK(Interested(m_transform, kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForBaseType_IsSetForDerivedType)
    {
        CHECK(Interested(m_rectTransform, kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForDerivedType_IsNotSetForBaseType)
    {
        CHECK(!Interested(m_transform, kRectTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenRegisteredForDerivedType_IsSetForDerivedType)
    {
        CHECK(Interested(m_rectTransform, kRectTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_SetWhenDeactivated)
    {
        m_gameObject->Deactivate(kDeactivateNormal);
        CHECK(Interested(m_transform, kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenHierarchyRebuilt_IsStillSet)
    {
        m_transform->RebuildTransformHierarchy_UnitTestsOnly();
        CHECK(Interested(m_transform, kTransformSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentAdded_IsSetCorrectly)
    {
        AddComponent(*m_gameObject, "MeshRenderer", NULL);
        CHECK(Interested(m_transform, kTransformSystem));
        CHECK(!Interested(m_transform, kRectTransformSystem));
        CHECK(Interested(m_transform, kMeshRendererSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenComponentRemoved_IsSetCorrectly)
    {
        Ozmar::Component* renderer = AddComponent(*m_gameObject, "MeshRenderer", NULL);
        DestroyObjectHighLevel(renderer, false);
        CHECK(Interested(m_transform, kTransformSystem));
        CHECK(!Interested(m_transform, kRectTransformSystem));
        CHECK(!Interested(m_transform, kMeshRendererSystem));
    }

    TEST_FIXTURE(PermanentInterestFixture, PermanentInterest_WhenTransformReplaced_IsSetCorrectly)
    {
        Ozmar::Component* newTransform = AddComponent(*m_gameObject, "RectTransform", NULL);
        CHECK(newTransform != NULL && newTransform->Is<UI::RectTransform>());
        if (newTransform == NULL || !newTransform->Is<UI::RectTransform>())
            return;
        const Transform* replaced = static_cast<const Transform*>(newTransform);
        CHECK(Interested(replaced, kTransformSystem));
        CHECK(Interested(replaced, kRectTransformSystem));
        CHECK(!Interested(replaced, kMeshRendererSystem));
    }

    TEST_FIXTURE(UnloadFixture, UnloadObject_DoesNotAssert)
    {
        Transform* transform = MakeInterestedTransform("transform");
        GameObject* gameObject = transform->GetGameObjectPtr();
        UnloadObject(transform);
        UnloadObject(gameObject);
    }

    TEST_FIXTURE(UnloadFixture, UnloadParentFirst_DoesNotAssert)
    {
        Transform* parent = MakeInterestedTransform("parent");
        Transform* child = MakeInterestedTransform("child");
        child->SetParent(parent);
        GameObject* parentGameObject = parent->GetGameObjectPtr();
        GameObject* childGameObject = child->GetGameObjectPtr();
        UnloadObject(parent);
        UnloadObject(parentGameObject);
        UnloadObject(child);
        UnloadObject(childGameObject);
    }

    TEST_FIXTURE(UnloadFixture, UnloadChildFirst_DoesNotAssert)
    {
        Transform* parent = MakeInterestedTransform("parent");
        Transform* child = MakeInterestedTransform("child");
        child->SetParent(parent);
        GameObject* parentGameObject = parent->GetGameObjectPtr();
        GameObject* childGameObject = child->GetGameObjectPtr();
        UnloadObject(child);
        UnloadObject(childGameObject);
        UnloadObject(parent);
        UnloadObject(parentGameObject);
    }
}

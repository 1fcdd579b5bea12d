// The hierarchy change dispatch's walks over hand-built blocks on a
// dispatcher of the test's own: who is reported for which walk, per-system
// filtering and order, long candidate lists, and the registration limit.
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformHierarchyTestHelpers.h"

using TransformTestHelpers::AddTestTransform;
using TransformTestHelpers::CreateTestHierarchy;

namespace
{
    struct Report
    {
        uint32_t system;
        TransformAccess access;
    };

    struct WalkFixture;
    WalkFixture* gWalkFixture = nullptr;

    struct WalkFixture
    {
        TransformHierarchyChangeDispatch dispatch;
        dynamic_array<Report> reports;
        dynamic_array<TransformHierarchy*> blocks;
        TransformHierarchyChangeSystemHandle access;
        TransformHierarchyChangeSystemHandle children;

        WalkFixture() : reports(kMemTest), blocks(kMemTest)
        {
            gWalkFixture = this;
            access = dispatch.RegisterSystem("access", TransformHierarchyChangeDispatch::kInterestTransformAccess, ReportAccess);
            children = dispatch.RegisterSystem("children", TransformHierarchyChangeDispatch::kInterestChildHierarchy, ReportChildren);
        }

        ~WalkFixture()
        {
            for (TransformHierarchy* block : blocks)
                TransformInternal::DestroyTransformHierarchy(block);
            gWalkFixture = nullptr;
        }

        static void Record(uint32_t system, const TransformAccess* transforms, uint32_t count)
        {
            for (uint32_t i = 0; i < count; ++i)
                gWalkFixture->reports.push_back(Report{ system, transforms[i] });
        }
        static void ReportAccess(const TransformAccess* transforms, uint32_t count) { Record(gWalkFixture->access.index, transforms, count); }
        static void ReportChildren(const TransformAccess* transforms, uint32_t count) { Record(gWalkFixture->children.index, transforms, count); }

        // root; a (child a1, grandchild a11); sibling b. Everyone interested
        // in both systems.
        TransformHierarchy* MakeTree(uint32_t* slots)
        {
            const int32_t parents[] = { -1, 0, 1, 2, 0 };
            TransformHierarchy* block = CreateTestHierarchy(parents, 5, 5, slots);
            blocks.push_back(block);
            for (uint32_t i = 0; i < 5; ++i)
            {
                TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, slots[i] }, access, true);
                TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, slots[i] }, children, true);
            }
            return block;
        }

        // The slots reported to system, in report order.
        core::string Reported(const TransformHierarchyChangeSystemHandle& system) const
        {
            core::string text;
            for (const Report& report : reports)
            {
                if (report.system == system.index)
                    text += Format("%u ", report.access.index);
            }
            return text;
        }
    };

    // Re-creates a block with another capacity (clamped to its transform
    // count), as a capacity change does: nothing when the capacity stays,
    // otherwise a compact copy with the parent links carried over, and a
    // transform-access report for the whole hierarchy.
    TransformHierarchy* SetCapacity(TransformHierarchyChangeDispatch& dispatch, TransformHierarchy* block, uint32_t capacity)
    {
        const uint32_t count = TransformInternal::GetTransformCount(*block);
        if (capacity < count)
            capacity = count;
        if (capacity == block->capacity)
            return block;
        TransformHierarchy* copy = TransformInternal::CreateTransformHierarchy(capacity, block->memLabel);
        TransformInternal::CopyTransformSubhierarchy(*block, 0, *copy, 0, 0, 0, false);
        dynamic_array<int32_t> newSlot(block->capacity, -1, kMemTempAlloc);
        int32_t slot = 0;
        for (uint32_t i = 0; i < count; ++i, slot = block->nextIndices[slot])
            newSlot[slot] = int32_t(i);
        slot = 0;
        for (uint32_t i = 0; i < count; ++i, slot = block->nextIndices[slot])
            copy->parentIndices[i] = block->parentIndices[slot] == -1 ? -1 : newSlot[block->parentIndices[slot]];
        dispatch.DispatchSelfAndAllChildren(TransformAccess{ copy, 0 }, TransformHierarchyChangeDispatch::kInterestTransformAccess);
        TransformInternal::DestroyTransformHierarchy(block);
        return copy;
    }

    void IgnoreChanges(const TransformAccess*, uint32_t) {}
}

UNIT_TEST_SUITE(TransformHierarchyChangeDispatchWalks)
{
    TEST_FIXTURE(WalkFixture, SelfAndAllChildren_ReportsTheSubtreeSelfFirst_NeverParentsOrSiblings)
    {
        uint32_t s[5];
        TransformHierarchy* block = MakeTree(s);
        dispatch.DispatchSelfAndAllChildren(TransformAccess{ block, s[1] }, TransformHierarchyChangeDispatch::kInterestTransformAccess);
        CHECK_EQUAL(Format("%u %u %u ", s[1], s[2], s[3]), Reported(access));
        CHECK_EQUAL("", Reported(children));
    }

    TEST_FIXTURE(WalkFixture, SelfAndParents_ReportsTheChainUpToTheRoot_NeverChildrenOrSiblings)
    {
        uint32_t s[5];
        TransformHierarchy* block = MakeTree(s);
        dispatch.DispatchSelfAndParents(TransformAccess{ block, s[2] }, TransformHierarchyChangeDispatch::kInterestChildHierarchy);
        CHECK_EQUAL(Format("%u %u %u ", s[2], s[1], s[0]), Reported(children));
        CHECK_EQUAL("", Reported(access));
    }

    TEST_FIXTURE(WalkFixture, Walks_ReportOnlyInterestedTransforms_AndNothingWithoutAMatchingSystem)
    {
        uint32_t s[5];
        TransformHierarchy* block = MakeTree(s);
        TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, s[2] }, access, false);
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(TransformAccess{ block, s[2] }, access));
        CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(TransformAccess{ block, s[2] }, children));
        dispatch.DispatchSelfAndAllChildren(TransformAccess{ block, s[0] }, TransformHierarchyChangeDispatch::kInterestTransformAccess);
        CHECK_EQUAL(Format("%u %u %u %u ", s[0], s[1], s[3], s[4]), Reported(access));

        reports.clear_dealloc();
        dispatch.DispatchSelfAndAllChildren(TransformAccess{ block, s[0] }, TransformHierarchyChangeDispatch::kInterestDestruction);
        dispatch.DispatchSelfAndParents(TransformAccess{ block, s[3] }, TransformHierarchyChangeDispatch::kInterestReplacement);
        dispatch.DispatchSelfAndParents(TransformAccess{ block, TransformInternal::kNoSlot }, TransformHierarchyChangeDispatch::kInterestChildHierarchy);
        CHECK(reports.empty());
    }

    TEST_FIXTURE(WalkFixture, SeveralMatchingSystems_AreCalledInIndexOrder_EachWithItsOwnList)
    {
        uint32_t s[5];
        TransformHierarchy* block = MakeTree(s);
        TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, s[3] }, children, false);
        dispatch.DispatchSelfOnly(TransformAccess{ block, s[3] },
            TransformHierarchyChangeDispatch::kInterestTransformAccess | TransformHierarchyChangeDispatch::kInterestChildHierarchy);
        CHECK_EQUAL(1u, reports.size());
        reports.clear_dealloc();
        dispatch.DispatchSelfOnly(TransformAccess{ block, s[1] },
            TransformHierarchyChangeDispatch::kInterestTransformAccess | TransformHierarchyChangeDispatch::kInterestChildHierarchy);
        CHECK_EQUAL(2u, reports.size());
        CHECK_EQUAL(access.index, reports[0].system);
        CHECK_EQUAL(children.index, reports[1].system);
    }

    TEST_FIXTURE(WalkFixture, AWalkOverMoreThan124Transforms_ReportsEveryOne)
    {
        TransformHierarchy* block = TransformInternal::CreateTransformHierarchy(301, kMemTransform);
        blocks.push_back(block);
        AddTestTransform(*block, -1);
        for (int i = 0; i < 300; ++i)
            TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, AddTestTransform(*block, 0) }, access, true);
        dispatch.DispatchSelfAndAllChildren(TransformAccess{ block, 0 }, TransformHierarchyChangeDispatch::kInterestTransformAccess);
        CHECK_EQUAL(300u, reports.size());
    }

    TEST_FIXTURE(WalkFixture, CapacitySetToItsCurrentValue_ReportsNothing_ARealResizeReportsEveryInterestedTransform)
    {
        uint32_t s[5];
        TransformHierarchy* block = MakeTree(s);
        blocks.clear_dealloc();
        TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess{ block, s[4] }, access, false);
        block = SetCapacity(dispatch, block, 5);
        block = SetCapacity(dispatch, block, 2);  // clamped to the five transforms
        CHECK(reports.empty());

        block = SetCapacity(dispatch, block, 12);
        blocks.push_back(block);
        CHECK_EQUAL(12u, block->capacity);
        CHECK_EQUAL("0 1 2 3 ", Reported(access));
        for (const Report& report : reports)
            CHECK(report.access.hierarchy == block);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST(ThirtySecondRegistration_LogsAnError_AndReturnsInvalidIndex)
    {
        TransformHierarchyChangeDispatch dispatch;
        for (uint32_t i = 0; i < 31; ++i)
            CHECK_EQUAL(i, dispatch.RegisterSystem("system", TransformHierarchyChangeDispatch::kInterestDestruction, IgnoreChanges).index);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "TransformHierarchyChangeDispatch only supports up to 31 systems");
        const TransformHierarchyChangeSystemHandle extra = dispatch.RegisterSystem("extra", TransformHierarchyChangeDispatch::kInterestDestruction, IgnoreChanges);
        CHECK_EQUAL(TransformHierarchyChangeSystemHandle::kInvalidIndex, extra.index);
        CHECK(!dispatch.IsRegisteredSystem(extra));
        CHECK_EQUAL(0x7FFFFFFFu, dispatch.GetRegisteredSystems());
    }
}

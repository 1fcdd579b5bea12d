// Collection of changes in batched jobs on the job system's worker threads,
// on a dispatch of the test's own: counts, clearing, the list of blocks
// with changes, jobs scheduled on blocks, and registration limits.
#include "Runtime/Transform/TransformChangeDispatch.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformHierarchyTestHelpers.h"

#include <atomic>

using TransformTestHelpers::AddTestTransform;

namespace
{
    struct CollectionFixture
    {
        TransformChangeDispatch dispatch;
        dynamic_array<TransformHierarchy*> blocks;

        CollectionFixture() : blocks(kMemTest) {}

        ~CollectionFixture()
        {
            for (TransformHierarchy* block : blocks)
            {
                dispatch.RemoveTransformHierarchy(*block);
                TransformInternal::DestroyTransformHierarchy(block);
            }
        }

        // A root with childCount children, all of them interested in the
        // systems of childInterest, the root in rootInterest.
        TransformHierarchy* MakeFan(uint32_t childCount, uint64_t rootInterest, uint64_t childInterest, uint32_t spareSlots = 0)
        {
            TransformHierarchy* block = TransformInternal::CreateTransformHierarchy(childCount + 1 + spareSlots, kMemTransform);
            blocks.push_back(block);
            AddTestTransform(*block, -1);
            for (uint32_t i = 0; i < childCount; ++i)
                AddTestTransform(*block, 0);
            SetInterests(*block, 0, rootInterest);
            for (uint32_t i = 1; i <= childCount; ++i)
                SetInterests(*block, i, childInterest);
            return block;
        }

        void SetInterests(TransformHierarchy& block, uint32_t slot, uint64_t systems)
        {
            for (uint32_t bit = 0; bit < 64; ++bit)
            {
                if (systems & (uint64_t(1) << bit))
                {
                    TransformChangeSystemHandle handle;
                    handle.index = bit;
                    dispatch.SetSystemInterested(TransformAccess{ &block, slot }, handle, true);
                }
            }
        }

        void MoveAndQueue(TransformHierarchy& block, uint32_t slot, float x)
        {
            TransformInternal::SetLocalT(TransformAccess{ &block, slot }, math::float3(x, 0.0f, 0.0f));
            dispatch.QueueTransformChangeIfHasChanged(block);
        }
    };

    struct BatchRecord
    {
        std::atomic<int> batches{ 0 };
        std::atomic<int> transforms{ 0 };
        std::atomic<int> oversized{ 0 };
    };

    void RecordBatch(BatchRecord* record, unsigned, const TransformAccessReadOnly*, const uint64_t*, unsigned count)
    {
        record->batches.fetch_add(1);
        record->transforms.fetch_add(int(count));
        if (count > TransformChangeDispatch::kBatchSize)
            record->oversized.fetch_add(1);
    }

    struct BlockJob
    {
        TransformHierarchy* block;
    };

    // Moves and turns the root of its block from a worker thread.
    void MoveRootJob(void* userData)
    {
        TransformHierarchy* block = static_cast<BlockJob*>(userData)->block;
        TransformInternal::SetLocalTR(TransformAccess{ block, 0 }, math::float3(7.0f, 0.0f, 0.0f), math::float4(0.0f, 1.0f, 0.0f, 1.0f));
    }
}

UNIT_TEST_SUITE(TransformChangeDispatchJobs)
{
    TEST_FIXTURE(CollectionFixture, TwoParentsWith500InterestedChildrenEach_BothMoved_GiveAllThousandInOneCollection)
    {
        const TransformChangeSystemHandle position = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestT);
        TransformHierarchy* first = MakeFan(500, 0, position.Mask());
        TransformHierarchy* second = MakeFan(500, 0, position.Mask());
        CHECK(!dispatch.MightChangesExist(position.Mask()));
        MoveAndQueue(*first, 0, 1.0f);
        MoveAndQueue(*second, 0, 1.0f);
        CHECK(dispatch.MightChangesExist(position.Mask()));

        dynamic_array<TransformAccessReadOnly> changed(kMemTempJobAlloc);
        CHECK_EQUAL(1000u, dispatch.GetAndClearChangedTransforms(position, changed));
        CHECK_EQUAL(1000u, changed.size());
        int fromFirst = 0, roots = 0;
        for (const TransformAccessReadOnly& access : changed)
        {
            fromFirst += access.hierarchy == first ? 1 : 0;
            roots += access.index == 0 ? 1 : 0;
        }
        CHECK_EQUAL(500, fromFirst);
        CHECK_EQUAL(0, roots);  // the parents themselves are not interested

        CHECK_EQUAL(0u, dispatch.GetAndClearChangedTransforms(position, changed));
        CHECK(!dispatch.MightChangesExist(position.Mask()));
        CHECK(dispatch.GetHierarchiesWithChanges().empty());
        CHECK_EQUAL(-1, first->changeDispatchIndex);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*first);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*second);
    }

    TEST_FIXTURE(CollectionFixture, LocalTRSSystem_SeesOnlyTheTransformThatWasSet_NeverItsChildren)
    {
        const TransformChangeSystemHandle local = dispatch.RegisterSystem("local", TransformChangeDispatch::kInterestLocalTRS);
        const TransformChangeSystemHandle position = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestT);
        const uint64_t both = local.Mask() | position.Mask();
        TransformHierarchy* block = MakeFan(3, both, both, 1);
        const uint32_t grandchild = AddTestTransform(*block, 1);
        SetInterests(*block, grandchild, both);
        MoveAndQueue(*block, 1, 2.0f);

        dynamic_array<TransformAccessReadOnly> changed(kMemTempJobAlloc);
        CHECK_EQUAL(1u, dispatch.GetAndClearChangedTransforms(local, changed));
        CHECK(changed[0] == TransformAccessReadOnly(block, 1));
        CHECK_EQUAL(2u, dispatch.GetAndClearChangedTransforms(position, changed));
        CHECK((changed[0] == TransformAccessReadOnly(block, 1) && changed[1] == TransformAccessReadOnly(block, grandchild)));
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(CollectionFixture, NothingChanged_MightChangesExistIsFalse_AndNoBatchRuns)
    {
        const TransformChangeSystemHandle position = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestTRS);
        TransformHierarchy* block = MakeFan(10, position.Mask(), position.Mask());
        TransformInternal::SetLocalT(TransformAccess{ block, 0 }, math::float3(math::ZERO));
        dispatch.QueueTransformChangeIfHasChanged(*block);
        CHECK(!dispatch.MightChangesExist(position.Mask()));
        BatchRecord record;
        dispatch.GetAndClearChangedAsBatchedJobs_Internal(position.Mask(), RecordBatch, &record);
        CHECK_EQUAL(0, record.batches.load());
        CHECK(!dispatch.CheckAndClearChangedForMultipleSystems(position.Mask()));
    }

    TEST_FIXTURE(CollectionFixture, DidScheduleTransformJob_MakesChangesPossibleBeforeTheJobRuns_AndCheckAndClearLeavesTheOthers)
    {
        const TransformChangeSystemHandle position = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestT);
        const TransformChangeSystemHandle rotation = dispatch.RegisterSystem("rotation", TransformChangeDispatch::kInterestR);
        const TransformChangeSystemHandle scale = dispatch.RegisterSystem("scale", TransformChangeDispatch::kInterestS);
        TransformHierarchy* block = MakeFan(4, position.Mask() | rotation.Mask(), position.Mask() | rotation.Mask());

        // The job waits for a manual fence, so it has surely not run yet.
        JobFence gate = CreateManualJobFence();
        BlockJob job = { block };
        JobFence fence;
        ScheduleJobDependsInternal(fence, MoveRootJob, &job, gate);
        dispatch.DidScheduleTransformJob(fence, *block);
        CHECK(dispatch.MightChangesExist(position.Mask()));
        CHECK(dispatch.MightChangesExist(rotation.Mask()));
        CHECK(!dispatch.MightChangesExist(scale.Mask()));
        CHECK(!IsFenceEmpty(block->fence));

        CHECK(CompleteManualJobFence(gate));
        // Collecting completes the block's fence first, then finds the move.
        CHECK(dispatch.CheckAndClearChangedForMultipleSystems(position.Mask()));
        CHECK(IsFenceEmpty(block->fence));
        CHECK(!dispatch.MightChangesExist(position.Mask()));
        CHECK(dispatch.MightChangesExist(rotation.Mask()));

        // The turn is still there for the rotation system, root and children.
        dynamic_array<TransformAccessReadOnly> changed(kMemTempJobAlloc);
        CHECK_EQUAL(5u, dispatch.GetAndClearChangedTransforms(rotation, changed));
        CHECK(!dispatch.MightChangesExist(rotation.Mask()));
        CHECK_EQUAL(0u, dispatch.GetAndClearChangedTransforms(position, changed));
        CHECK(dispatch.GetHierarchiesWithChanges().empty());
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(CollectionFixture, ManyBlocksOverSeveralJobs_KeepOnlyBlocksWithOtherChangesListed)
    {
        const TransformChangeSystemHandle a = dispatch.RegisterSystem("a", TransformChangeDispatch::kInterestT);
        const TransformChangeSystemHandle b = dispatch.RegisterSystem("b", TransformChangeDispatch::kInterestT);
        const int kBlocks = 48;
        for (int i = 0; i < kBlocks; ++i)
        {
            // Every third block is interesting to b only, the rest to a and b.
            const uint64_t interest = (i % 3 == 0) ? b.Mask() : (a.Mask() | b.Mask());
            TransformHierarchy* block = MakeFan(40, interest, interest);
            MoveAndQueue(*block, 0, 1.0f + float(i));
        }
        CHECK_EQUAL(size_t(kBlocks), dispatch.GetHierarchiesWithChanges().size());

        BatchRecord record;
        dispatch.GetAndClearChangedAsBatchedJobs_Internal(a.Mask(), RecordBatch, &record);
        CHECK_EQUAL(32 * 41, record.transforms.load());
        CHECK_EQUAL(0, record.oversized.load());
        CHECK(record.batches.load() >= (32 * 41 + 31) / 32);  // batches of at most 32
        // All blocks still hold b's changes and stay listed, numbered afresh.
        const dynamic_array<TransformHierarchy*>& listed = dispatch.GetHierarchiesWithChanges();
        CHECK_EQUAL(size_t(kBlocks), listed.size());
        bool numbered = true;
        for (size_t i = 0; i < listed.size(); ++i)
            numbered = numbered && listed[i]->changeDispatchIndex == int32_t(i);
        CHECK(numbered);
        CHECK(dispatch.AssertConsistentCombinedSystemChanged());
        CHECK(dispatch.AssertUnnecessaryTransformHierarchies());

        dynamic_array<TransformAccessReadOnly> changed(kMemTempJobAlloc);
        dynamic_array<uint64_t> masks(kMemTempJobAlloc);
        CHECK_EQUAL(size_t(kBlocks * 41), dispatch.GetAndClearChangedTransformsForMultipleSystems(a.Mask() | b.Mask(), changed, masks));
        bool onlyB = true;
        for (uint64_t mask : masks)
            onlyB = onlyB && mask == b.Mask();
        CHECK(onlyB);
        CHECK(dispatch.GetHierarchiesWithChanges().empty());
        for (TransformHierarchy* block : blocks)
            CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(CollectionFixture, PollOnlySystemChanges_DoNotListABlock)
    {
        const TransformChangeSystemHandle polled = dispatch.RegisterSystem("polled", TransformChangeDispatch::kInterestT);
        dispatch.SetPollOnlySystems(polled.Mask());
        TransformHierarchy* block = MakeFan(2, polled.Mask(), polled.Mask());
        MoveAndQueue(*block, 0, 3.0f);
        CHECK(dispatch.GetHierarchiesWithChanges().empty());
        CHECK(TransformInternal::HasTransformChanged(TransformAccess{ block, 1 }, polled.Mask()));
    }

    TEST_FIXTURE(CollectionFixture, RemovingAListedBlock_MovesTheLastIntoItsPlace)
    {
        const TransformChangeSystemHandle position = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestT);
        TransformHierarchy* first = MakeFan(1, position.Mask(), 0);
        TransformHierarchy* second = MakeFan(1, position.Mask(), 0);
        TransformHierarchy* third = MakeFan(1, position.Mask(), 0);
        MoveAndQueue(*first, 0, 1.0f);
        MoveAndQueue(*second, 0, 1.0f);
        MoveAndQueue(*third, 0, 1.0f);
        dispatch.RemoveTransformHierarchy(*first);
        CHECK_EQUAL(-1, first->changeDispatchIndex);
        CHECK_EQUAL(0, third->changeDispatchIndex);
        CHECK_EQUAL(2u, dispatch.GetHierarchiesWithChanges().size());
        dispatch.RemoveTransformHierarchy(*first);  // no longer listed: nothing
        CHECK_EQUAL(2u, dispatch.GetHierarchiesWithChanges().size());
        CHECK_EQUAL(4u, dispatch.CalcReserveCount(position.Mask()));  // whole blocks: two of two transforms
    }

    TEST_FIXTURE(CollectionFixture, SixtyFifthRegistration_ReturnsInvalidIndex_AndLeavesTheMasksAlone)
    {
        for (int i = 0; i < 64; ++i)
            CHECK_EQUAL(uint32_t(i), dispatch.RegisterSystem("system", TransformChangeDispatch::kInterestT).index);
        const uint64_t before = dispatch.GetChangeMaskForInterest(TransformChangeDispatch::kInterestT);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Only up to 64 systems are supported in TransformChangeDispatch");
        const TransformChangeSystemHandle extra = dispatch.RegisterSystem("extra", TransformChangeDispatch::kInterestS);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, extra.index);
        UnitTest::MemoryOutStream printed(32);
        printed << extra.index;
        CHECK_EQUAL(core::string("4294967295"), core::string(printed.GetText()));
        CHECK_EQUAL(before, dispatch.GetChangeMaskForInterest(TransformChangeDispatch::kInterestT));
        CHECK_EQUAL(0u, dispatch.GetChangeMaskForInterest(TransformChangeDispatch::kInterestS));
    }

    TEST_FIXTURE(CollectionFixture, Unregistering_FreesTheLowestIndex_RenamesTheSlot_AndTwiceDoesNothing)
    {
        TransformChangeSystemHandle first = dispatch.RegisterSystem("first", TransformChangeDispatch::kInterestT);
        TransformChangeSystemHandle second = dispatch.RegisterSystem("second", TransformChangeDispatch::kInterestT);
        TransformChangeSystemHandle third = dispatch.RegisterSystem("third", TransformChangeDispatch::kInterestT);
        CHECK_EQUAL("(unknown 5)", core::string(dispatch.GetSystemName(TransformChangeSystemHandle{ 5 })));
        const TransformChangeSystemHandle oldSecond = second;
        dispatch.UnregisterSystem(second);
        dispatch.UnregisterSystem(first);
        dispatch.UnregisterSystem(first);
        CHECK_EQUAL("(old second)", core::string(dispatch.GetSystemName(oldSecond)));
        CHECK_EQUAL(third.Mask(), dispatch.GetRegisteredSystems());
        CHECK_EQUAL(0u, dispatch.RegisterSystem("again", TransformChangeDispatch::kInterestT).index);
        CHECK_EQUAL(1u, dispatch.RegisterSystem("again", TransformChangeDispatch::kInterestT).index);
    }
}

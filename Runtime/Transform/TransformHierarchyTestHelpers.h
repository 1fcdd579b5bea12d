#pragma once
// Test helpers for hierarchy blocks, shared by the suites of the transform
// folder and of the code built on the blocks: the block-invariant checker
// (run it after every mutation) and a builder of hand-made hierarchies that
// needs no transform components.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TransformTestHelpers
{
    // Checks one block: both threads are well linked (previous and next
    // agree, the first slot has previous -1, the last next -1, no cycle), a
    // slot is on exactly one thread, the used thread starts at slot 0 (the
    // root, parent -1) and is a depth-first pre-order in which every slot's
    // subtree is the run of (deep count) slots starting at it, each slot's
    // parent owns the run it lies in, the deep counts add up, change bits are
    // a subset of interest bits and within the block's combined masks, and
    // the stored scale types match the local scales. On failure writes the
    // first broken rule to failure (when given) and returns false.
    inline bool CheckTransformHierarchyInvariants(const TransformHierarchy& h, core::string* failure = nullptr)
    {
        const auto fail = [failure](const core::string& text) {
            if (failure != nullptr)
                *failure = text;
            return false;
        };
        const uint32_t capacity = h.capacity;
        if (capacity == 0)
            return fail("capacity is 0");

        // 0: on no thread yet, 1: free thread, 2: used thread.
        dynamic_array<uint8_t> owner(capacity, uint8_t(0), kMemTempAlloc);

        const auto walk = [&](uint32_t first, uint8_t thread, uint32_t& count) -> bool {
            count = 0;
            if (first == TransformInternal::kNoSlot)
                return true;
            if (first >= capacity)
                return fail(Format("thread %d starts outside the block at %u", int(thread), first));
            if (h.prevIndices[first] != -1)
                return fail(Format("thread %d starts at slot %u whose previous is %d, not -1", int(thread), first, h.prevIndices[first]));
            int32_t previous = -1;
            for (int32_t slot = int32_t(first); slot != -1; slot = h.nextIndices[slot])
            {
                if (slot < 0 || uint32_t(slot) >= capacity)
                    return fail(Format("thread %d links to slot %d outside the block", int(thread), slot));
                if (owner[slot] != 0)
                    return fail(Format("slot %d is on two threads or on one twice (thread %d)", slot, int(thread)));
                if (h.prevIndices[slot] != previous)
                    return fail(Format("slot %d on thread %d has previous %d, expected %d", slot, int(thread), h.prevIndices[slot], previous));
                owner[slot] = thread;
                ++count;
                previous = slot;
            }
            return true;
        };

        uint32_t freeCount = 0;
        if (!walk(h.firstFreeIndex, 1, freeCount))
            return false;
        uint32_t usedCount = 0;
        const bool rootFree = owner[0] == 1;
        if (!rootFree)
        {
            if (!walk(0, 2, usedCount))
                return false;
            if (h.parentIndices[0] != -1)
                return fail(Format("root slot 0 has parent %d", h.parentIndices[0]));
            if (h.deepChildCounts[0] != usedCount)
                return fail(Format("root deep count %u but %u slots on the used thread", h.deepChildCounts[0], usedCount));
        }
        if (usedCount + freeCount != capacity)
            return fail(Format("%u used and %u free slots in a block of %u", usedCount, freeCount, capacity));
        if (rootFree)
            return true;

        // Pre-order with subtree runs: a stack of (slot, slots of its run
        // still to come).
        struct Open
        {
            int32_t slot;
            uint32_t remaining;
        };
        dynamic_array<Open> open(kMemTempAlloc);
        uint64_t changedUnion = 0;
        uint64_t interestUnion = 0;
        for (int32_t slot = 0; slot != -1; slot = h.nextIndices[slot])
        {
            const uint32_t deep = h.deepChildCounts[slot];
            if (deep == 0)
                return fail(Format("slot %d has deep count 0", slot));
            if (slot != 0)
            {
                while (!open.empty() && open.back().remaining == 0)
                    open.resize_uninitialized(open.size() - 1);
                if (open.empty())
                    return fail(Format("slot %d lies outside the root's subtree run", slot));
                Open& parent = open.back();
                if (h.parentIndices[slot] != parent.slot)
                    return fail(Format("slot %d has parent %d but lies in the subtree run of %d", slot, h.parentIndices[slot], parent.slot));
                if (deep > parent.remaining)
                    return fail(Format("subtree run of slot %d (%u slots) overruns its parent %d's run", slot, deep, parent.slot));
                parent.remaining -= deep;
            }
            open.push_back(Open{ slot, deep - 1 });

            if (h.changedSystems[slot] & ~h.interestedSystems[slot])
                return fail(Format("slot %d has change bits without interest", slot));
            changedUnion |= h.changedSystems[slot];
            interestUnion |= h.interestedSystems[slot];
            const TransformType type = TransformInternal::CalculateTransformTypeOfScale(h.localTRS[slot].s);
            if (h.transformTypes[slot] != type)
                return fail(Format("slot %d stores scale type %d, its scale is type %d", slot, int(h.transformTypes[slot]), int(type)));
        }
        for (const Open& entry : open)
        {
            if (entry.remaining != 0)
                return fail(Format("subtree run of slot %d ends %u slots early", entry.slot, entry.remaining));
        }
        if (changedUnion & ~h.combinedChangedSystems)
            return fail("change bits outside the block's combined changed mask");
        if (interestUnion & ~h.combinedInterestedSystems)
            return fail("interest bits outside the block's combined interest mask");
        return true;
    }

    // Adds a transform with identity values as the last child of parent (-1:
    // the root, which must be the first transform added), taking the head of
    // the free thread. Returns its slot.
    inline uint32_t AddTestTransform(TransformHierarchy& h, int32_t parent)
    {
        const uint32_t slot = h.firstFreeIndex;
        TransformInternal::AllocateTransformThread(h, slot, slot);
        h.parentIndices[slot] = parent;
        h.deepChildCounts[slot] = 1;
        h.transformPointers[slot] = nullptr;
        h.changedSystems[slot] = 0;
        h.interestedSystems[slot] = 0;
        h.interestedHierarchySystems[slot] = 0;
        const TransformAccess access = { &h, slot };
        TransformInternal::InitLocalTRS(access, math::float3(math::ZERO), math::quatIdentity(), math::float3(1.0f));
        if (parent != -1)
        {
            TransformInternal::InsertTransformThreadAfter(h, TransformInternal::GetLastSlotOfSubtree(h, uint32_t(parent)), slot, slot);
            TransformInternal::UpdateDeepChildCountUpwards(h, parent, 1);
        }
        return slot;
    }

    // A block of capacity slots holding a root and count - 1 further
    // transforms; parents[i] is the index (into the added order) of
    // transform i's parent, -1 for the root. Returns the block; slots[i]
    // receives transform i's slot when given.
    inline TransformHierarchy* CreateTestHierarchy(const int32_t* parents, uint32_t count, uint32_t capacity, uint32_t* slots = nullptr)
    {
        TransformHierarchy* h = TransformInternal::CreateTransformHierarchy(capacity, kMemTransform);
        dynamic_array<uint32_t> added(kMemTempAlloc);
        for (uint32_t i = 0; i < count; ++i)
        {
            const int32_t parent = parents[i] < 0 ? -1 : int32_t(added[parents[i]]);
            added.push_back(AddTestTransform(*h, parent));
        }
        if (slots != nullptr)
        {
            for (uint32_t i = 0; i < count; ++i)
                slots[i] = added[i];
        }
        return h;
    }
}

// Fails the running test with the broken rule when a block's invariants do
// not hold.
#define CHECK_TRANSFORM_HIERARCHY_INVARIANTS(hierarchy) \
    do \
    { \
        core::string transformHierarchyFailure_; \
        if (!TransformTestHelpers::CheckTransformHierarchyInvariants((hierarchy), &transformHierarchyFailure_)) \
        { \
            UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), transformHierarchyFailure_.c_str()); \
            UNITTEST_BREAK_ON_FAILURE(); \
        } \
    } while (0)

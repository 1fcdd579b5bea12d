#pragma once
// TransformHierarchy: the storage block of one root hierarchy. Every transform
// of the hierarchy owns one slot; the block holds the local position,
// rotation and scale of each slot, the parent links, two threads through the
// slots (the used one in depth-first pre-order, the free one), and the change
// and interest bits of the two change dispatches. World-space values are
// always computed from the local ones by walking the parent links; nothing
// caches a world matrix.
//
// Main-thread data: jobs get whole blocks, and a job scheduled on a block
// stores its fence in the block; main-thread access to a block's live values
// completes that fence first.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Simd/vec-transform.h"

#include <stddef.h>
#include <stdint.h>

class Transform;
class TransformChangeDispatch;


// One allocation: this header followed by the arrays, each of `capacity`
// elements and aligned to its element (16 bytes for the TRS records). The
// field order is the block's layout.
struct TransformHierarchy
{
    JobFence fence;                      // last job scheduled on the block; cleared when completed
    uint32_t capacity;                   // number of slots
    uint32_t firstFreeIndex;             // head of the free thread, all ones when none is free
    math::trsX* localTRS;                // local position, rotation and scale per slot
    int32_t* parentIndices;              // slot of the parent, -1 for the root
    uint32_t* deepChildCounts;           // transforms in the subtree of the slot, itself included
    Transform** transformPointers;       // owning component (main thread only; null once cut loose)
    int32_t changeDispatchIndex;         // position in the change dispatch's list, -1 unlisted, -2 while collected
    uint64_t combinedChangedSystems;     // OR of every changedSystems bit since the last collection
    uint64_t localTRSChangeMask;         // systems told of own local TRS changes
    uint64_t positionChangeMask;         // systems told of world position changes
    uint64_t rotationChangeMask;         // systems told of world rotation changes
    uint64_t scaleChangeMask;            // systems told of world scale changes
    uint64_t* changedSystems;            // per slot: change systems with a pending change
    uint64_t* interestedSystems;         // per slot: change systems interested in it
    uint64_t combinedInterestedSystems;  // OR of every bit ever set in interestedSystems
    uint32_t* interestedHierarchySystems; // per slot: hierarchy-change systems interested in it
    uint8_t* transformTypes;             // TransformType of the slot's own local scale
    int32_t* nextIndices;                // next slot on the slot's thread, -1 at the end
    int32_t* prevIndices;                // previous slot on the slot's thread, -1 at the start
    MemLabelId memLabel;                 // the block is freed with it
};

// The handle of one transform: its block and slot. Plain values that go
// stale when the transform moves to another block or slot.
struct TransformAccess
{
    TransformHierarchy* hierarchy;
    uint32_t index;

    static TransformAccess Null() { return TransformAccess{ nullptr, ~0u }; }
};

// The same handle where nothing is written.
struct TransformAccessReadOnly
{
    const TransformHierarchy* hierarchy;
    uint32_t index;

    TransformAccessReadOnly() = default;
    TransformAccessReadOnly(const TransformHierarchy* inHierarchy, uint32_t inIndex) : hierarchy(inHierarchy), index(inIndex) {}
    TransformAccessReadOnly(const TransformAccess& access) : hierarchy(access.hierarchy), index(access.index) {}
};

inline bool operator==(const TransformAccess& a, const TransformAccess& b) { return a.hierarchy == b.hierarchy && a.index == b.index; }
inline bool operator!=(const TransformAccess& a, const TransformAccess& b) { return !(a == b); }
inline bool operator==(const TransformAccessReadOnly& a, const TransformAccessReadOnly& b) { return a.hierarchy == b.hierarchy && a.index == b.index; }
inline bool operator!=(const TransformAccessReadOnly& a, const TransformAccessReadOnly& b) { return !(a == b); }

namespace TransformInternal
{
    const uint32_t kNoSlot = ~0u;

    // Block lifetime. A new block has every slot on the free thread in slot
    // order and the change masks of the engine-wide change dispatch (zero
    // without one); capacity >= 1 is the caller's duty.
    TransformHierarchy* CreateTransformHierarchy(uint32_t capacity, const MemLabelId& label);
    // Null is ignored. Completes the fence, takes the block off the
    // engine-wide change dispatch's list and frees it.
    void DestroyTransformHierarchy(TransformHierarchy* hierarchy);

    // Writes the values without marking changes; recomputes the type.
    void InitLocalTRS(TransformAccess access, const math::float3& position, const math::float4& rotation, const math::float3& scale);

    // Thread bookkeeping; slot numbers are trusted.
    // Takes first..last from the head of the free thread (first is firstFreeIndex).
    void AllocateTransformThread(TransformHierarchy& hierarchy, uint32_t first, uint32_t last);
    // Puts a detached run at the head of the free thread.
    void FreeTransformThread(TransformHierarchy& hierarchy, uint32_t first, uint32_t last);
    // Unlinks a run from the used thread (first is never slot 0).
    void DetachTransformThread(TransformHierarchy& hierarchy, uint32_t first, uint32_t last);
    // Links a detached run into the used thread right after `after`.
    void InsertTransformThreadAfter(TransformHierarchy& hierarchy, uint32_t after, uint32_t first, uint32_t last);
    // Adds delta to the deep count of index and of every ancestor.
    void UpdateDeepChildCountUpwards(TransformHierarchy& hierarchy, int32_t index, int32_t delta);

    // The last slot of the subtree of index on the used thread.
    uint32_t GetLastSlotOfSubtree(const TransformHierarchy& hierarchy, uint32_t index);

    // Copies the subtree of sourceIndex into free slots of target, in
    // free-thread order from firstFreeIndex, and allocates that run (first
    // and last slot returned); the caller links it with
    // InsertTransformThreadAfter and rewrites the parent indices. The target
    // needs as many free slots as the subtree has transforms.
    void AddTransformSubhierarchy(const TransformHierarchy& source, uint32_t sourceIndex, TransformHierarchy& target,
        uint32_t& firstOut, uint32_t& lastOut, uint64_t interestFilter, uint64_t extraChanged, uint32_t hierarchyInterestFilter, bool filter);
    // Copies the subtree compacted into slots 0..n-1 of a fresh block (its
    // root in slot 0). Parent indices are left for the caller.
    void CopyTransformSubhierarchy(const TransformHierarchy& source, uint32_t sourceIndex, TransformHierarchy& target,
        uint64_t interestFilter, uint64_t extraChanged, uint32_t hierarchyInterestFilter, bool filter);

    // Change marking: self gets (self | selfAndChildren) & interest, each
    // descendant (selfAndChildren | children) & its interest; every bit set is
    // also ORed into the block's combinedChangedSystems.
    void OnTransformChangedMask(TransformAccess access, uint64_t selfMask, uint64_t selfAndChildrenMask, uint64_t childrenMask);
    // Sets (and ORs into the block's combined mask) or clears mask on the slot only.
    void SetSelfTransformHasChanged_Deprecated(TransformAccess access, uint64_t mask, bool set);
    // Whether the slot has a pending change for a system of mask.
    bool HasTransformChanged(TransformAccessReadOnly access, uint64_t mask);

    TransformType CalculateTransformType(TransformAccessReadOnly access);
    // Stores CalculateTransformType of the slot.
    void OnScaleChangedCalculateTransformType(TransformAccess access);
    // The combined type of the slot and its ancestors: mirroring toggles,
    // non-uniformity sticks and clears uniform.
    TransformType CalculateHierarchyTransformType(TransformAccessReadOnly access);
    // The scale class of one scale vector.
    TransformType CalculateTransformTypeOfScale(const math::float3& scale);

    // Local writes; each returns true when anything changed and then marks
    // the slot and its descendants by the change rules.
    bool SetLocalTRS(TransformAccess access, const math::float3& position, const math::float4& rotation, const math::float3& scale, uint64_t extraChanged = 0);
    bool SetLocalT(TransformAccess access, const math::float3& position, uint64_t extraChanged = 0);
    bool SetLocalR(TransformAccess access, const math::float4& rotation, uint64_t extraChanged = 0);
    bool SetLocalS(TransformAccess access, const math::float3& scale, uint64_t extraChanged = 0);
    bool SetLocalTR(TransformAccess access, const math::float3& position, const math::float4& rotation, uint64_t extraChanged = 0);
    bool SetLocalEuler(TransformAccess access, const math::float3& degrees, math::RotationOrder order);
    bool RotateAround(TransformAccess access, const math::float3& worldAxis, float radians);
    bool SetGlobalMatrixLossy(TransformAccess access, const math::float3& worldPosition, const math::float4& worldRotation, const math::float3x3& worldScaleMatrix);

    // World-space reads: pure, iterative walks of the parent chain.
    math::float3 CalculateGlobalPosition(TransformAccessReadOnly access);
    math::float4 CalculateGlobalRotation(TransformAccessReadOnly access);
    void CalculateGlobalPositionAndRotation(TransformAccessReadOnly access, math::float3& position, math::float4& rotation);
    math::float3x3 CalculateGlobalRS(TransformAccessReadOnly access);
    math::float3x3 CalculateGlobalSM(TransformAccessReadOnly access, const math::float4& worldRotation);
    math::affineX CalculateGlobalMatrix(TransformAccessReadOnly access);
    math::affineX CalculateGlobalMatrixNoScale(TransformAccessReadOnly access);
    math::affineX CalculateGlobalMatrixInverse(TransformAccessReadOnly access);
    math::float3 TransformPoint(TransformAccessReadOnly access, const math::float3& point);
    math::float3 TransformDirection(TransformAccessReadOnly access, const math::float3& direction);
    math::float3 InverseTransformPosition(TransformAccessReadOnly access, const math::float3& position);
    math::float3 InverseTransformVector(TransformAccessReadOnly access, const math::float3& vector);
    math::float3 InverseTransformDirection(TransformAccessReadOnly access, const math::float3& direction, bool applyOwnScaleSign);
    math::float3 InverseTransformScale(TransformAccessReadOnly access, const math::float3& scale);
    math::float4 InverseTransformRotation(TransformAccessReadOnly access, const math::float4& rotation);
    void InverseTransformPositionAndRotation(TransformAccessReadOnly access, math::float3& position, math::float4& rotation);

    // The affine as a column-major 4x4 with bottom row 0, 0, 0, 1.
    void affineXToMatrix4x4(const math::affineX& affine, float* out);

    // The hierarchy's transform count (the root's deep count).
    inline uint32_t GetTransformCount(const TransformHierarchy& hierarchy) { return hierarchy.deepChildCounts[0]; }
}

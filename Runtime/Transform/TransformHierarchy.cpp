#include "Runtime/Transform/TransformHierarchy.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/BatchAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

// Index:
//   block lifetime and thread bookkeeping
//   subtree copies
//   change marking and scale classification
//   local writes
//   world-space reads (upward walks follow parent links; downward walks
//   collect the ancestor chain first, never recursing: chains of thousands
//   of links occur)

namespace TransformInternal
{
    namespace
    {
        const float kScaleTolerance = 0.0001f;

        // Bits 0..2: which of x, y, z differ.
        int DifferingLanes3(const math::float3& a, const math::float3& b)
        {
            return _mm_movemask_ps(_mm_cmpneq_ps(a.p, b.p)) & 7;
        }

        bool Differs4(const math::float4& a, const math::float4& b)
        {
            return _mm_movemask_ps(_mm_cmpneq_ps(a.p, b.p)) != 0;
        }

        // Sign bits of x, y, z only.
        __m128 SignBits3(const math::float3& s)
        {
            return _mm_and_ps(s.p, _mm_castsi128_ps(_mm_setr_epi32(int(0x80000000u), int(0x80000000u), int(0x80000000u), 0)));
        }

        // q with x flipped when s.y s.z < 0, y when s.x s.z < 0 and z when
        // s.x s.y < 0 (sign bits, so -0 counts as negative).
        math::float4 Mirror(const math::float3& s, const math::float4& q)
        {
            const __m128 signs = SignBits3(s);
            const __m128 yxx = _mm_shuffle_ps(signs, signs, _MM_SHUFFLE(3, 0, 0, 1));
            const __m128 zzy = _mm_shuffle_ps(signs, signs, _MM_SHUFFLE(3, 1, 2, 2));
            return math::float4(_mm_xor_ps(q.p, _mm_xor_ps(yxx, zzy)));
        }

        // d with every component flipped whose scale component is negative.
        math::float3 ApplyScaleSign(const math::float3& s, const math::float3& d)
        {
            return math::float3(_mm_xor_ps(d.p, SignBits3(s)));
        }

        // R(q) diag(s).
        math::float3x3 RotationScale(const math::float4& q, const math::float3& s)
        {
            const math::float3x3 r = math::quatToMatrix(q);
            return math::float3x3(r.m0 * math::detail::broadcast<0>(s), r.m1 * math::detail::broadcast<1>(s), r.m2 * math::detail::broadcast<2>(s));
        }

        // diag(d) m: every column scaled component-wise.
        math::float3x3 ScaleRows(const math::float3& d, const math::float3x3& m)
        {
            return math::float3x3(m.m0 * d, m.m1 * d, m.m2 * d);
        }

        // diag(safeinv(s)) R(q)^T T(-t).
        math::affineX LocalInverse(const math::trsX& trs)
        {
            const math::float3x3 rs = ScaleRows(math::inverseScale(trs.s), math::transpose(math::quatToMatrix(trs.q)));
            return math::affineX(rs, -math::mul(rs, trs.t));
        }

        // The slots from the root down to index (inclusive), in that order.
        class AncestorChain
        {
        public:
            AncestorChain(const TransformHierarchy& hierarchy, uint32_t index)
                : m_Heap(kMemTempAlloc)
                , m_Slots(m_Inline)
                , m_Count(0)
            {
                int32_t slot = int32_t(index);
                while (slot >= 0)
                {
                    if (m_Count == kInlineSlots && m_Slots == m_Inline)
                    {
                        m_Heap.assign(m_Inline, m_Inline + m_Count);
                        m_Slots = nullptr;
                    }
                    if (m_Slots == nullptr)
                        m_Heap.push_back(slot);
                    else
                        m_Inline[m_Count] = slot;
                    ++m_Count;
                    slot = hierarchy.parentIndices[slot];
                }
                if (m_Slots == nullptr)
                    m_Slots = m_Heap.data();
            }

            size_t Count() const { return m_Count; }
            // Position 0 is the root.
            int32_t FromRoot(size_t position) const { return m_Slots[m_Count - 1 - position]; }

        private:
            static const size_t kInlineSlots = 64;
            int32_t m_Inline[kInlineSlots];
            dynamic_array<int32_t> m_Heap;
            int32_t* m_Slots;
            size_t m_Count;
        };

        void CopySlot(const TransformHierarchy& source, uint32_t from, TransformHierarchy& target, uint32_t to,
            uint64_t interestFilter, uint64_t extraChanged, uint32_t hierarchyInterestFilter, bool filter)
        {
            target.localTRS[to] = source.localTRS[from];
            target.transformTypes[to] = source.transformTypes[from];
            target.deepChildCounts[to] = source.deepChildCounts[from];
            target.transformPointers[to] = source.transformPointers[from];
            const uint64_t interest = filter ? (interestFilter & source.interestedSystems[from]) : source.interestedSystems[from];
            const uint64_t changed = interest & (extraChanged | source.changedSystems[from]);
            target.interestedSystems[to] = interest;
            target.changedSystems[to] = changed;
            target.interestedHierarchySystems[to] = filter ? (hierarchyInterestFilter & source.interestedHierarchySystems[from])
                : source.interestedHierarchySystems[from];
            target.combinedChangedSystems |= changed;
            target.combinedInterestedSystems |= interest;
        }

        // Marks a local change by the rules: the slot gets the local TRS
        // systems and those of the kinds that changed; descendants get what
        // their world values inherit.
        void MarkLocalChange(TransformAccess access, bool position, bool rotation, bool scale, uint64_t extraChanged)
        {
            const TransformHierarchy& h = *access.hierarchy;
            uint64_t self = h.localTRSChangeMask | extraChanged;
            uint64_t children = h.positionChangeMask | extraChanged;
            if (position)
                self |= h.positionChangeMask;
            if (rotation)
                self |= h.rotationChangeMask;
            if (scale)
                self |= h.scaleChangeMask;
            if (rotation || scale)
                children |= h.rotationChangeMask;
            if (scale)
                children |= h.scaleChangeMask;
            OnTransformChangedMask(access, self, 0, children);
        }
    }

    TransformHierarchy* CreateTransformHierarchy(uint32_t capacity, const MemLabelId& label)
    {
        TransformHierarchy* hierarchy = nullptr;
        BatchAllocator batch;
        batch.Allocate(hierarchy);
        const auto plan = [&batch](size_t offset, size_t elementSize, uint32_t count, size_t alignment) {
            batch.AllocateInternal(reinterpret_cast<void**>(offset), 0, elementSize, count, alignment);
        };
        plan(offsetof(TransformHierarchy, localTRS), sizeof(math::trsX), capacity, 16);
        plan(offsetof(TransformHierarchy, parentIndices), sizeof(int32_t), capacity, alignof(int32_t));
        plan(offsetof(TransformHierarchy, deepChildCounts), sizeof(uint32_t), capacity, alignof(uint32_t));
        plan(offsetof(TransformHierarchy, transformPointers), sizeof(Transform*), capacity, alignof(Transform*));
        plan(offsetof(TransformHierarchy, changedSystems), sizeof(uint64_t), capacity, alignof(uint64_t));
        plan(offsetof(TransformHierarchy, interestedSystems), sizeof(uint64_t), capacity, alignof(uint64_t));
        plan(offsetof(TransformHierarchy, interestedHierarchySystems), sizeof(uint32_t), capacity, alignof(uint32_t));
        plan(offsetof(TransformHierarchy, transformTypes), sizeof(uint8_t), capacity, 1);
        plan(offsetof(TransformHierarchy, nextIndices), sizeof(int32_t), capacity, alignof(int32_t));
        plan(offsetof(TransformHierarchy, prevIndices), sizeof(int32_t), capacity, alignof(int32_t));
        batch.Commit(label);

        hierarchy->fence = JobFence();
        hierarchy->capacity = capacity;
        hierarchy->firstFreeIndex = 0;
        for (uint32_t i = 0; i < capacity; ++i)
        {
            hierarchy->prevIndices[i] = int32_t(i) - 1;
            hierarchy->nextIndices[i] = int32_t(i) + 1;
        }
        hierarchy->nextIndices[capacity - 1] = -1;
        hierarchy->changeDispatchIndex = -1;
        hierarchy->combinedChangedSystems = 0;
        hierarchy->combinedInterestedSystems = 0;
        hierarchy->localTRSChangeMask = 0;
        hierarchy->positionChangeMask = 0;
        hierarchy->rotationChangeMask = 0;
        hierarchy->scaleChangeMask = 0;
        hierarchy->memLabel = label;
        if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
            TransformChangeDispatch::gTransformChangeDispatch->InitTransformHierarchyTRSChangedMasks(*hierarchy);
        return hierarchy;
    }

    void DestroyTransformHierarchy(TransformHierarchy* hierarchy)
    {
        if (hierarchy == nullptr)
            return;
        if (!IsFenceEmpty(hierarchy->fence))
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
        if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
            TransformChangeDispatch::gTransformChangeDispatch->RemoveTransformHierarchy(*hierarchy);
        const MemLabelId label = hierarchy->memLabel;
        free_alloc_internal(hierarchy, label);
    }

    void InitLocalTRS(TransformAccess access, const math::float3& position, const math::float4& rotation, const math::float3& scale)
    {
        access.hierarchy->localTRS[access.index] = math::trsX(position, rotation, scale);
        OnScaleChangedCalculateTransformType(access);
    }

    void AllocateTransformThread(TransformHierarchy& h, uint32_t first, uint32_t last)
    {
        (void)first;
        const int32_t next = h.nextIndices[last];
        h.firstFreeIndex = uint32_t(next);
        if (next != -1)
            h.prevIndices[next] = -1;
        h.nextIndices[last] = -1;
    }

    void FreeTransformThread(TransformHierarchy& h, uint32_t first, uint32_t last)
    {
        const uint32_t oldFirst = h.firstFreeIndex;
        h.nextIndices[last] = int32_t(oldFirst);
        if (oldFirst != kNoSlot)
            h.prevIndices[oldFirst] = int32_t(last);
        h.firstFreeIndex = first;
    }

    void DetachTransformThread(TransformHierarchy& h, uint32_t first, uint32_t last)
    {
        const int32_t p = h.prevIndices[first];
        const int32_t n = h.nextIndices[last];
        h.prevIndices[first] = -1;
        h.nextIndices[p] = n;
        h.nextIndices[last] = -1;
        if (n != -1)
            h.prevIndices[n] = p;
    }

    void InsertTransformThreadAfter(TransformHierarchy& h, uint32_t after, uint32_t first, uint32_t last)
    {
        const int32_t n = h.nextIndices[after];
        h.nextIndices[after] = int32_t(first);
        h.prevIndices[first] = int32_t(after);
        h.nextIndices[last] = n;
        if (n != -1)
            h.prevIndices[n] = int32_t(last);
    }

    void UpdateDeepChildCountUpwards(TransformHierarchy& h, int32_t index, int32_t delta)
    {
        while (index != -1)
        {
            h.deepChildCounts[index] = uint32_t(int32_t(h.deepChildCounts[index]) + delta);
            index = h.parentIndices[index];
        }
    }

    uint32_t GetLastSlotOfSubtree(const TransformHierarchy& h, uint32_t index)
    {
        uint32_t slot = index;
        for (uint32_t i = 1; i < h.deepChildCounts[index]; ++i)
            slot = uint32_t(h.nextIndices[slot]);
        return slot;
    }

    void AddTransformSubhierarchy(const TransformHierarchy& source, uint32_t sourceIndex, TransformHierarchy& target,
        uint32_t& firstOut, uint32_t& lastOut, uint64_t interestFilter, uint64_t extraChanged, uint32_t hierarchyInterestFilter, bool filter)
    {
        const uint32_t count = source.deepChildCounts[sourceIndex];
        uint32_t from = sourceIndex;
        uint32_t to = target.firstFreeIndex;
        firstOut = to;
        for (uint32_t i = 0; i < count; ++i)
        {
            CopySlot(source, from, target, to, interestFilter, extraChanged, hierarchyInterestFilter, filter);
            lastOut = to;
            from = uint32_t(source.nextIndices[from]);
            to = uint32_t(target.nextIndices[to]);
        }
        AllocateTransformThread(target, firstOut, lastOut);
    }

    void CopyTransformSubhierarchy(const TransformHierarchy& source, uint32_t sourceIndex, TransformHierarchy& target,
        uint64_t interestFilter, uint64_t extraChanged, uint32_t hierarchyInterestFilter, bool filter)
    {
        const uint32_t count = source.deepChildCounts[sourceIndex];
        AllocateTransformThread(target, 0, count - 1);
        uint32_t from = sourceIndex;
        for (uint32_t to = 0; to < count; ++to)
        {
            CopySlot(source, from, target, to, interestFilter, extraChanged, hierarchyInterestFilter, filter);
            from = uint32_t(source.nextIndices[from]);
        }
    }

    void OnTransformChangedMask(TransformAccess access, uint64_t selfMask, uint64_t selfAndChildrenMask, uint64_t childrenMask)
    {
        TransformHierarchy& h = *access.hierarchy;
        uint32_t slot = access.index;
        uint64_t combined = (selfMask | selfAndChildrenMask) & h.interestedSystems[slot];
        h.changedSystems[slot] |= combined;
        const uint64_t below = selfAndChildrenMask | childrenMask;
        const uint32_t count = h.deepChildCounts[slot];
        for (uint32_t i = 1; i < count; ++i)
        {
            slot = uint32_t(h.nextIndices[slot]);
            const uint64_t bits = below & h.interestedSystems[slot];
            h.changedSystems[slot] |= bits;
            combined |= bits;
        }
        h.combinedChangedSystems |= combined;
    }

    void SetSelfTransformHasChanged_Deprecated(TransformAccess access, uint64_t mask, bool set)
    {
        TransformHierarchy& h = *access.hierarchy;
        if (set)
        {
            h.changedSystems[access.index] |= mask;
            h.combinedChangedSystems |= mask;
        }
        else
        {
            h.changedSystems[access.index] &= ~mask;
        }
    }

    bool HasTransformChanged(TransformAccessReadOnly access, uint64_t mask)
    {
        return (access.hierarchy->changedSystems[access.index] & mask) != 0;
    }

    TransformType CalculateTransformTypeOfScale(const math::float3& s)
    {
        const int signs = _mm_movemask_ps(s.p) & 7;
        if (__builtin_popcount(unsigned(signs)) & 1)
            return TransformType(kNonUniformScaleTransform | kOddNegativeScaleTransform);
        const float x = math::extract(s, 0), y = math::extract(s, 1), z = math::extract(s, 2);
        if (fabsf(z - x) > kScaleTolerance || fabsf(x - y) > kScaleTolerance || fabsf(y - z) > kScaleTolerance)
            return kNonUniformScaleTransform;
        if (fabsf(x - 1.0f) > kScaleTolerance && fabsf(y - 1.0f) > kScaleTolerance && fabsf(z - 1.0f) > kScaleTolerance)
            return kUniformScaleTransform;
        return kNoScaleTransform;
    }

    TransformType CalculateTransformType(TransformAccessReadOnly access)
    {
        return CalculateTransformTypeOfScale(access.hierarchy->localTRS[access.index].s);
    }

    void OnScaleChangedCalculateTransformType(TransformAccess access)
    {
        access.hierarchy->transformTypes[access.index] = uint8_t(CalculateTransformType(access));
    }

    TransformType CalculateHierarchyTransformType(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        uint32_t type = h.transformTypes[access.index];
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const uint32_t ancestor = h.transformTypes[a];
            type = (type ^ (ancestor & kOddNegativeScaleTransform)) | (ancestor & ~uint32_t(kOddNegativeScaleTransform));
        }
        if (type & kNonUniformScaleTransform)
            type &= ~uint32_t(kUniformScaleTransform);
        return TransformType(type);
    }

    bool SetLocalTRS(TransformAccess access, const math::float3& position, const math::float4& rotation, const math::float3& scale, uint64_t extraChanged)
    {
        math::trsX& trs = access.hierarchy->localTRS[access.index];
        const math::float4 normalized = math::quatNormalize(rotation);
        const bool positionChanged = DifferingLanes3(trs.t, position) != 0;
        const bool rotationChanged = Differs4(trs.q, normalized);
        const bool scaleChanged = DifferingLanes3(trs.s, scale) != 0;
        trs.t = position;
        trs.q = normalized;
        trs.s = scale;
        if (!positionChanged && !rotationChanged && !scaleChanged)
            return false;
        if (scaleChanged)
            OnScaleChangedCalculateTransformType(access);
        MarkLocalChange(access, positionChanged, rotationChanged, scaleChanged, extraChanged);
        return true;
    }

    bool SetLocalT(TransformAccess access, const math::float3& position, uint64_t extraChanged)
    {
        const math::trsX& trs = access.hierarchy->localTRS[access.index];
        return SetLocalTRS(access, position, trs.q, trs.s, extraChanged);
    }

    bool SetLocalR(TransformAccess access, const math::float4& rotation, uint64_t extraChanged)
    {
        const math::trsX& trs = access.hierarchy->localTRS[access.index];
        return SetLocalTRS(access, trs.t, rotation, trs.s, extraChanged);
    }

    bool SetLocalS(TransformAccess access, const math::float3& scale, uint64_t extraChanged)
    {
        const math::trsX& trs = access.hierarchy->localTRS[access.index];
        return SetLocalTRS(access, trs.t, trs.q, scale, extraChanged);
    }

    bool SetLocalTR(TransformAccess access, const math::float3& position, const math::float4& rotation, uint64_t extraChanged)
    {
        const math::trsX& trs = access.hierarchy->localTRS[access.index];
        return SetLocalTRS(access, position, rotation, trs.s, extraChanged);
    }

    namespace
    {
        // Stores a new local rotation; marks it like an Euler or axis write.
        bool StoreLocalRotation(TransformAccess access, const math::float4& rotation)
        {
            TransformHierarchy& h = *access.hierarchy;
            const math::float4 normalized = math::quatNormalize(rotation);
            math::trsX& trs = h.localTRS[access.index];
            if (!Differs4(trs.q, normalized))
                return false;
            trs.q = normalized;
            OnTransformChangedMask(access, h.localTRSChangeMask, h.rotationChangeMask, h.positionChangeMask);
            return true;
        }

        TransformAccessReadOnly ParentOf(TransformAccessReadOnly access)
        {
            return TransformAccessReadOnly(access.hierarchy, uint32_t(access.hierarchy->parentIndices[access.index]));
        }
    }

    bool SetLocalEuler(TransformAccess access, const math::float3& degrees, math::RotationOrder order)
    {
        return StoreLocalRotation(access, math::eulerToQuat(math::radians(degrees), order));
    }

    bool RotateAround(TransformAccess access, const math::float3& worldAxis, float radians)
    {
        const math::float1 squared = math::dot(worldAxis, worldAxis);
        math::float4 axisAngle = math::quatIdentity();
        if (math::extract(squared, 0) > 0.0f)
        {
            const math::float3 axis = worldAxis / math::float3(math::sqrt(squared));
            const float half = radians * 0.5f;
            axisAngle = math::float4(axis * math::float3(sinf(half)), cosf(half));
        }
        math::float4 rotation = math::quatMul(axisAngle, CalculateGlobalRotation(access));
        if (access.hierarchy->parentIndices[access.index] != -1)
            rotation = InverseTransformRotation(ParentOf(access), rotation);
        return StoreLocalRotation(access, rotation);
    }

    bool SetGlobalMatrixLossy(TransformAccess access, const math::float3& worldPosition, const math::float4& worldRotation, const math::float3x3& worldScaleMatrix)
    {
        TransformHierarchy& h = *access.hierarchy;
        const int32_t parent = h.parentIndices[access.index];
        math::float3 position = worldPosition;
        math::float4 rotation = worldRotation;
        if (parent != -1)
            InverseTransformPositionAndRotation(TransformAccessReadOnly(&h, uint32_t(parent)), position, rotation);

        math::trsX& trs = h.localTRS[access.index];
        rotation = math::quatNormalize(rotation);
        const bool positionChanged = DifferingLanes3(trs.t, position) != 0;
        const bool rotationChanged = Differs4(trs.q, rotation);
        trs.t = position;
        trs.q = rotation;
        if (positionChanged || rotationChanged)
        {
            const uint64_t self = h.localTRSChangeMask | (positionChanged ? h.positionChangeMask : 0) | (rotationChanged ? h.rotationChangeMask : 0);
            const uint64_t children = h.positionChangeMask | (rotationChanged ? h.rotationChangeMask : 0);
            OnTransformChangedMask(access, self, 0, children);
        }

        // Parent's inverse world rotation-scale: X_parent X_grandparent ... X_root.
        math::float3x3 m = math::mul(math::quatToMatrix(worldRotation), worldScaleMatrix);
        math::float3x3 inverseParent(math::float3(1.0f, 0.0f, 0.0f), math::float3(0.0f, 1.0f, 0.0f), math::float3(0.0f, 0.0f, 1.0f));
        for (int32_t a = parent; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& ancestor = h.localTRS[a];
            inverseParent = math::mul(inverseParent, ScaleRows(math::inverseScale(ancestor.s), math::transpose(math::quatToMatrix(ancestor.q))));
        }
        m = math::mul(math::transpose(math::quatToMatrix(rotation)), math::mul(inverseParent, m));
        const math::float3 scale(math::extract(m.m0, 0), math::extract(m.m1, 1), math::extract(m.m2, 2));
        const bool scaleChanged = DifferingLanes3(trs.s, scale) != 0;
        if (scaleChanged)
        {
            trs.s = scale;
            OnScaleChangedCalculateTransformType(access);
            OnTransformChangedMask(access, h.localTRSChangeMask | h.scaleChangeMask, 0,
                h.positionChangeMask | h.rotationChangeMask | h.scaleChangeMask);
        }
        return positionChanged || rotationChanged || scaleChanged;
    }

    math::float3 CalculateGlobalPosition(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::float3 p = h.localTRS[access.index].t;
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            p = trs.t + math::quatMulVec(trs.q, trs.s * p);
        }
        return p;
    }

    math::float4 CalculateGlobalRotation(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::float4 q = h.localTRS[access.index].q;
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            q = math::quatMul(trs.q, Mirror(trs.s, q));
        }
        return q;
    }

    void CalculateGlobalPositionAndRotation(TransformAccessReadOnly access, math::float3& position, math::float4& rotation)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::float3 p = h.localTRS[access.index].t;
        math::float4 q = h.localTRS[access.index].q;
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            p = trs.t + math::quatMulVec(trs.q, trs.s * p);
            q = math::quatMul(trs.q, Mirror(trs.s, q));
        }
        position = p;
        rotation = q;
    }

    math::float3x3 CalculateGlobalRS(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        const math::trsX& own = h.localTRS[access.index];
        math::float3x3 m = RotationScale(own.q, own.s);
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
            m = math::mul(RotationScale(h.localTRS[a].q, h.localTRS[a].s), m);
        return m;
    }

    math::float3x3 CalculateGlobalSM(TransformAccessReadOnly access, const math::float4& worldRotation)
    {
        return math::mul(math::transpose(math::quatToMatrix(worldRotation)), CalculateGlobalRS(access));
    }

    math::affineX CalculateGlobalMatrix(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        const math::trsX& own = h.localTRS[access.index];
        math::affineX m(own.t, own.q, own.s);
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            m = math::mul(math::affineX(trs.t, trs.q, trs.s), m);
        }
        return m;
    }

    math::affineX CalculateGlobalMatrixNoScale(TransformAccessReadOnly access)
    {
        math::float3 position;
        math::float4 rotation;
        CalculateGlobalPositionAndRotation(access, position, rotation);
        return math::affineX(math::quatToMatrix(rotation), position);
    }

    math::affineX CalculateGlobalMatrixInverse(TransformAccessReadOnly access)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::affineX m = LocalInverse(h.localTRS[access.index]);
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
            m = math::mul(m, LocalInverse(h.localTRS[a]));
        return m;
    }

    math::float3 TransformPoint(TransformAccessReadOnly access, const math::float3& point)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::float3 p = point;
        for (int32_t a = int32_t(access.index); a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            p = trs.t + math::quatMulVec(trs.q, trs.s * p);
        }
        return p;
    }

    math::float3 TransformDirection(TransformAccessReadOnly access, const math::float3& direction)
    {
        const TransformHierarchy& h = *access.hierarchy;
        math::float3 d = math::quatMulVec(h.localTRS[access.index].q, direction);
        for (int32_t a = h.parentIndices[access.index]; a != -1; a = h.parentIndices[a])
        {
            const math::trsX& trs = h.localTRS[a];
            d = math::quatMulVec(trs.q, ApplyScaleSign(trs.s, d));
        }
        return d;
    }

    namespace
    {
        // Calls step(local values) for the ancestors from the root down and
        // then the transform itself.
        template<typename Step>
        void WalkFromRoot(TransformAccessReadOnly access, Step step)
        {
            const AncestorChain chain(*access.hierarchy, access.index);
            for (size_t i = 0; i < chain.Count(); ++i)
                step(access.hierarchy->localTRS[chain.FromRoot(i)]);
        }
    }

    math::float3 InverseTransformPosition(TransformAccessReadOnly access, const math::float3& position)
    {
        math::float3 p = position;
        WalkFromRoot(access, [&p](const math::trsX& trs) { p = math::inverseScale(trs.s) * math::quatMulVec(math::quatConj(trs.q), p - trs.t); });
        return p;
    }

    math::float3 InverseTransformVector(TransformAccessReadOnly access, const math::float3& vector)
    {
        math::float3 v = vector;
        WalkFromRoot(access, [&v](const math::trsX& trs) { v = math::inverseScale(trs.s) * math::quatMulVec(math::quatConj(trs.q), v); });
        return v;
    }

    math::float3 InverseTransformDirection(TransformAccessReadOnly access, const math::float3& direction, bool applyOwnScaleSign)
    {
        const math::trsX* own = &access.hierarchy->localTRS[access.index];
        math::float3 d = direction;
        WalkFromRoot(access, [&d, own, applyOwnScaleSign](const math::trsX& trs) {
            d = math::quatMulVec(math::quatConj(trs.q), d);
            if (&trs != own || applyOwnScaleSign)
                d = ApplyScaleSign(trs.s, d);
        });
        return d;
    }

    math::float3 InverseTransformScale(TransformAccessReadOnly access, const math::float3& scale)
    {
        math::float3 s = scale;
        WalkFromRoot(access, [&s](const math::trsX& trs) { s = math::inverseScale(trs.s) * s; });
        return s;
    }

    math::float4 InverseTransformRotation(TransformAccessReadOnly access, const math::float4& rotation)
    {
        math::float4 q = rotation;
        WalkFromRoot(access, [&q](const math::trsX& trs) { q = Mirror(trs.s, math::quatMul(math::quatConj(trs.q), q)); });
        return q;
    }

    void InverseTransformPositionAndRotation(TransformAccessReadOnly access, math::float3& position, math::float4& rotation)
    {
        math::float3 p = position;
        math::float4 q = rotation;
        WalkFromRoot(access, [&p, &q](const math::trsX& trs) {
            const math::float4 inverse = math::quatConj(trs.q);
            p = math::inverseScale(trs.s) * math::quatMulVec(inverse, p - trs.t);
            q = Mirror(trs.s, math::quatMul(inverse, q));
        });
        position = p;
        rotation = q;
    }

    void affineXToMatrix4x4(const math::affineX& affine, float* out)
    {
        const math::float3* columns[4] = { &affine.rs.m0, &affine.rs.m1, &affine.rs.m2, &affine.t };
        for (int c = 0; c < 4; ++c)
        {
            for (int r = 0; r < 3; ++r)
                out[c * 4 + r] = math::extract(*columns[c], r);
            out[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
        }
    }
}

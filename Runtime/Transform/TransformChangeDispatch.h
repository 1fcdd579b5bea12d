#pragma once
// TransformChangeDispatch: tells up to 64 systems which transforms moved
// since they last asked. Setters record change bits in the hierarchy blocks
// (masked by each transform's interest bits) and list the block here; each
// system later collects and clears its bits over the listed blocks with one
// job per group of blocks. Nothing is pushed at the moment of a change.
//
// Registration, interest changes, queueing and the start of a collection run
// on the main thread; a collection's jobs each own whole blocks.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class GameObject;
namespace Ozmar { class Type; }
namespace profiling { class Marker; }

struct TransformChangeSystemHandle
{
    static constexpr uint32_t kInvalidIndex = 0xFFFFFFFFu;

    uint32_t index = kInvalidIndex;

    bool IsValid() const { return index != kInvalidIndex; }
    // The system's bit in every 64-bit system mask.
    uint64_t Mask() const { return uint64_t(1) << index; }
};

class TransformChangeDispatch
{
public:
    enum InterestType : uint32_t
    {
        kInterestNone = 0,
        kInterestT = 1 << 0,
        kInterestR = 1 << 1,
        kInterestS = 1 << 2,
        kInterestRendererUpdate = 1 << 3,
        kInterestParent = 1 << 4,
        kInterestSiblingOrder = 1 << 5,
        kInterestPhysicsAnimation = 1 << 6,
        kInterestLocalTRS = 1 << 7,
        kInterestLightUpdate = 1 << 8,
        kInterestTR = kInterestT | kInterestR,
        kInterestTRS = kInterestT | kInterestR | kInterestS,
        kInterestCount = 9,
    };

    static constexpr uint32_t kMaxSystems = 64;

    // Runs on job worker threads, several at once: one call per batch of at
    // most kBatchSize changed transforms, with their changed bits restricted
    // to the collected mask.
    typedef void (*GetChangesJobFunc)(void* userData, unsigned jobIndex, const TransformAccessReadOnly* transforms,
        const uint64_t* changedMasks, unsigned count);
    static constexpr unsigned kBatchSize = 32;

    // The engine-wide instance (order -2 of the run-time initialisation).
    static TransformChangeDispatch* gTransformChangeDispatch;
    static void InitializeClass(void* userData = nullptr);
    static void CleanupClass(void* userData = nullptr);

    TransformChangeDispatch();
    ~TransformChangeDispatch();

    // Registration. The lowest free index is taken; a 65th system is refused
    // with an error and kInvalidIndex.
    TransformChangeSystemHandle RegisterSystem(const char* name, uint32_t interestType);
    // Also covers every transform whose game object carries a component of
    // the type or of a type derived from it.
    TransformChangeSystemHandle RegisterPermanentInterestSystem(const char* name, const Ozmar::Type* type, uint32_t interestType);
    // An invalid handle is ignored; the handle becomes invalid.
    void UnregisterSystem(TransformChangeSystemHandle& handle);
    uint64_t GetChangeMaskForInterest(uint32_t interestType) const;
    void InitTransformHierarchyTRSChangedMasks(TransformHierarchy& hierarchy) const;

    const char* GetSystemName(TransformChangeSystemHandle handle) const;
    uint64_t GetRegisteredSystems() const { return m_RegisteredSystems; }
    uint64_t GetPermanentInterestSystems() const { return m_PermanentInterestSystems; }
    uint64_t GetPollOnlySystems() const { return m_PollOnlySystems; }
    // Systems whose changes alone never list a block (polled per transform).
    void SetPollOnlySystems(uint64_t systems) { m_PollOnlySystems = systems; }

    // Per-transform interest.
    void SetSystemInterested(TransformAccess access, TransformChangeSystemHandle handle, bool interested);
    static bool GetSystemInterested(TransformAccessReadOnly access, TransformChangeSystemHandle handle);

    // Permanent interests. The entry of one component type, 0 when none.
    uint64_t GetPermanentInterestsForType(const Ozmar::Type* type) const;
    // The permanent interests of a transform component of ownType on
    // gameObject: its own type's entry and those of every component whose
    // type is not transformBaseType or derived from it.
    uint64_t CalculatePermanentInterests(const Ozmar::Type* ownType, const Ozmar::Type* transformBaseType, const GameObject& gameObject) const;
    void AddPermanentInterests(TransformAccess access, const Ozmar::Type* type);
    // Replaces the slot's permanent bits by permanentInterests (from
    // CalculatePermanentInterests), keeps the bits set by hand and drops
    // pending changes of systems no longer interested.
    void ApplyPermanentInterests(TransformAccess access, uint64_t permanentInterests);
    // Whether the slot's permanent bits are exactly permanentInterests.
    bool ValidateInterests(TransformAccessReadOnly access, uint64_t permanentInterests) const;

    // Queueing.
    void QueueTransformChangeIfHasChanged(TransformHierarchy& hierarchy);
    void QueueTransformChangeIfHasChanged(TransformAccess access) { QueueTransformChangeIfHasChanged(*access.hierarchy); }
    // A job that may write any interested transform of the block was
    // scheduled with fence.
    void DidScheduleTransformJob(const JobFence& fence, TransformHierarchy& hierarchy);
    void DidScheduleTransformJob(const JobFence& fence, TransformHierarchy* const* hierarchies, size_t count);
    // Before a listed block is freed.
    void RemoveTransformHierarchy(TransformHierarchy& hierarchy);
    bool MightChangesExist(uint64_t systemMask) const
    {
        return (m_CombinedChangedSystems & systemMask) != 0 && !m_HierarchiesWithChanges.empty();
    }
    size_t CalcReserveCount(uint64_t systemMask);

    // Collection: hands out and clears the changes of the systems.
    size_t GetAndClearChangedTransforms(TransformChangeSystemHandle handle, dynamic_array<TransformAccessReadOnly>& changed,
        const profiling::Marker* marker = nullptr);
    size_t GetAndClearChangedTransformsForMultipleSystems(uint64_t systemMask, dynamic_array<TransformAccessReadOnly>& changed,
        dynamic_array<uint64_t>& changedMasks, const profiling::Marker* marker = nullptr);
    bool CheckAndClearChangedForMultipleSystems(uint64_t systemMask, const profiling::Marker* marker = nullptr);
    void GetAndClearChangedAsBatchedJobs_Internal(uint64_t systemMask, GetChangesJobFunc callback, void* userData,
        const profiling::Marker* marker = nullptr);
    template<typename T>
    void GetAndClearChangedAsBatchedJobs_Internal(uint64_t systemMask,
        void (*callback)(T* userData, unsigned jobIndex, const TransformAccessReadOnly* transforms, const uint64_t* changedMasks, unsigned count),
        T* userData, const profiling::Marker* marker = nullptr)
    {
        // The callback keeps its own type: calling it through the untyped
        // one would be undefined. The collection is complete on return, so
        // the pair can live on this stack.
        struct TypedCallback
        {
            void (*callback)(T*, unsigned, const TransformAccessReadOnly*, const uint64_t*, unsigned);
            T* userData;

            static void Call(void* self, unsigned jobIndex, const TransformAccessReadOnly* transforms, const uint64_t* changedMasks, unsigned count)
            {
                const TypedCallback* typed = static_cast<const TypedCallback*>(self);
                typed->callback(typed->userData, jobIndex, transforms, changedMasks, count);
            }
        };
        TypedCallback typed = { callback, userData };
        GetAndClearChangedAsBatchedJobs_Internal(systemMask, &TypedCallback::Call, &typed, marker);
    }

    // Consistency checks: they complete every listed block's fence and
    // return whether the bookkeeping holds; nothing is logged.
    bool AssertUnnecessaryTransformHierarchies();
    bool AssertConsistentCombinedSystemChanged();

    uint64_t GetCombinedChangedSystems() const { return m_CombinedChangedSystems; }
    const dynamic_array<TransformHierarchy*>& GetHierarchiesWithChanges() const { return m_HierarchiesWithChanges; }

    TransformChangeDispatch(const TransformChangeDispatch&) = delete;
    TransformChangeDispatch& operator=(const TransformChangeDispatch&) = delete;

private:
    // Sized to CalcReserveCount, filled by one collection, shrunk to what
    // was reported; changedMasks may be null.
    size_t CollectIntoArrays(uint64_t systemMask, dynamic_array<TransformAccessReadOnly>& changed, dynamic_array<uint64_t>* changedMasks,
        const profiling::Marker* marker);

    uint64_t m_CombinedChangedSystems;                       // upper bound of systems with changes in listed blocks
    dynamic_array<TransformHierarchy*> m_HierarchiesWithChanges; // unordered; each block knows its position
    uint64_t m_InterestMasks[kInterestCount];                // per interest bit, the systems registered with it
    uint64_t m_RegisteredSystems;
    core::string m_SystemNames[kMaxSystems];
    uint64_t m_PermanentInterestSystems;
    core::hash_map<uint32_t, uint64_t> m_PermanentInterests; // runtime type index -> systems
    uint64_t m_PollOnlySystems;
};

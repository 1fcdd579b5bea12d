#pragma once
// TransformHierarchyChangeDispatch: reports structural changes of the
// transform tree (a handle moved, children or parents changed, destruction,
// replacement, a block cleared) at once to the interested systems, at most
// 31, each through its callback with the affected transforms that carry the
// system's bit. Nothing is stored for later. Main thread only.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Transform/TransformHierarchy.h"

#include <stdint.h>

class GameObject;
namespace Ozmar { class Type; }

struct TransformHierarchyChangeSystemHandle
{
    static constexpr uint32_t kInvalidIndex = 0xFFFFFFFFu;

    uint32_t index = kInvalidIndex;

    bool IsValid() const { return index != kInvalidIndex; }
    // The system's bit in the 32-bit interest masks of the transforms.
    uint32_t Mask() const { return uint32_t(1) << index; }
};

class TransformHierarchyChangeDispatch
{
public:
    enum InterestType : uint32_t
    {
        kInterestNone = 0,
        kInterestTransformAccess = 1 << 0,  // block or slot changed: self and descendants
        kInterestChildHierarchy = 1 << 1,   // children changed: self and ancestors
        kInterestParentHierarchy = 1 << 2,  // parent chain changed: self and descendants
        kInterestDestruction = 1 << 3,      // being destroyed: self and descendants
        kInterestReplacement = 1 << 4,      // transform component replaced: self only
        kInterestHierarchyClear = 1 << 5,   // block cleared to serialized data: self and descendants
    };

    static constexpr uint32_t kMaxSystems = 31;

    // Runs synchronously inside the structural operation; the accesses are
    // valid during the call.
    typedef void (*SystemCallback)(const TransformAccess* transforms, uint32_t count);

    static void InitializeClass(void* userData = nullptr);
    static void CleanupClass(void* userData = nullptr);

    TransformHierarchyChangeDispatch();
    ~TransformHierarchyChangeDispatch();

    // The first free slot; a 32nd system is refused with an error and
    // kInvalidIndex. interestType must not be 0.
    TransformHierarchyChangeSystemHandle RegisterSystem(const char* name, uint32_t interestType, SystemCallback callback);
    TransformHierarchyChangeSystemHandle RegisterPermanentInterestSystem(const char* name, const Ozmar::Type* type, uint32_t interestType,
        SystemCallback callback);
    // An invalid handle is ignored; the handle becomes invalid.
    void UnregisterSystem(TransformHierarchyChangeSystemHandle& handle);
    bool IsRegisteredSystem(TransformHierarchyChangeSystemHandle handle) const;
    const char* GetSystemName(TransformHierarchyChangeSystemHandle handle) const;
    uint32_t GetRegisteredSystems() const { return m_RegisteredSystems; }
    uint32_t GetPermanentInterestSystems() const { return m_PermanentInterestSystems; }

    static void SetSystemInterested(TransformAccess access, TransformHierarchyChangeSystemHandle handle, bool interested);
    static bool GetSystemInterested(TransformAccessReadOnly access, TransformHierarchyChangeSystemHandle handle);

    // Permanent interests, as with the change dispatch.
    uint32_t GetPermanentInterestsForType(const Ozmar::Type* type) const;
    uint32_t CalculatePermanentInterests(const Ozmar::Type* ownType, const Ozmar::Type* transformBaseType, const GameObject& gameObject) const;
    void AddPermanentInterests(TransformAccess access, const Ozmar::Type* type);
    void ApplyPermanentInterests(TransformAccess access, uint32_t permanentInterests);
    bool ValidateInterests(TransformAccessReadOnly access, uint32_t permanentInterests) const;

    // The transform alone.
    void DispatchSelfOnly(TransformAccess access, uint32_t interestType);
    // The transform, then its parent, grandparent and so on to the root.
    void DispatchSelfAndParents(TransformAccess access, uint32_t interestType);
    // The transform and its descendants in depth-first order, self first.
    void DispatchSelfAndAllChildren(TransformAccess access, uint32_t interestType);

    TransformHierarchyChangeDispatch(const TransformHierarchyChangeDispatch&) = delete;
    TransformHierarchyChangeDispatch& operator=(const TransformHierarchyChangeDispatch&) = delete;

private:
    struct System
    {
        uint32_t interestType; // 0: free slot
        SystemCallback callback;
        core::string name;
    };

    void Dispatch(const TransformAccess* candidates, uint32_t count, uint32_t interestType);

    uint32_t m_RegisteredSystems;
    System m_Systems[kMaxSystems];
    uint32_t m_PermanentInterestSystems;
    core::hash_map<uint32_t, uint32_t> m_PermanentInterests; // runtime type index -> systems
};

// The engine-wide instance (order -2 of the run-time initialisation).
extern TransformHierarchyChangeDispatch* gTransformHierarchyChangeDispatch;

#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/PermanentInterests.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

TransformHierarchyChangeDispatch* gTransformHierarchyChangeDispatch = nullptr;

namespace
{
    RegisterRuntimeInitializeAndCleanup s_TransformHierarchyChangeDispatchInitialize(
        TransformHierarchyChangeDispatch::InitializeClass, TransformHierarchyChangeDispatch::CleanupClass, -2);

    // Candidate lists up to this many transforms live on the stack.
    const uint32_t kStackCandidates = 124;

    // The candidates of one dispatch: on the stack when few, else in a
    // temporary allocation; reused for every system of the dispatch.
    class CandidateList
    {
    public:
        explicit CandidateList(uint32_t capacity)
            : m_Heap(kMemTempAlloc)
            , m_Data(m_Stack)
            , m_Count(0)
        {
            if (capacity > kStackCandidates)
            {
                m_Heap.resize_uninitialized(capacity);
                m_Data = m_Heap.data();
            }
        }

        void Add(TransformAccess access) { m_Data[m_Count++] = access; }
        void Clear() { m_Count = 0; }
        const TransformAccess* Data() const { return m_Data; }
        uint32_t Count() const { return m_Count; }

    private:
        TransformAccess m_Stack[kStackCandidates];
        dynamic_array<TransformAccess> m_Heap;
        TransformAccess* m_Data;
        uint32_t m_Count;
    };
}

void TransformHierarchyChangeDispatch::InitializeClass(void*)
{
    gTransformHierarchyChangeDispatch = OZMAR_NEW(TransformHierarchyChangeDispatch, kMemDefault)();
}

void TransformHierarchyChangeDispatch::CleanupClass(void*)
{
    OZMAR_DELETE(gTransformHierarchyChangeDispatch, kMemDefault);
    gTransformHierarchyChangeDispatch = nullptr;
}

TransformHierarchyChangeDispatch::TransformHierarchyChangeDispatch()
    : m_RegisteredSystems(0)
    , m_PermanentInterestSystems(0)
    , m_PermanentInterests(kMemHashMap)
{
    for (System& system : m_Systems)
    {
        system.interestType = 0;
        system.callback = nullptr;
    }
}

TransformHierarchyChangeDispatch::~TransformHierarchyChangeDispatch() = default;

TransformHierarchyChangeSystemHandle TransformHierarchyChangeDispatch::RegisterSystem(const char* name, uint32_t interestType, SystemCallback callback)
{
    TransformHierarchyChangeSystemHandle handle;
    if (interestType == 0)
    {
        DebugStringToFile("TransformHierarchyChangeDispatch needs a system with at least one interest", __FILE__, __LINE__, -1, kError);
        return handle;
    }
    for (uint32_t i = 0; i < kMaxSystems; ++i)
    {
        System& system = m_Systems[i];
        if (system.interestType != 0)
            continue;
        system.interestType = interestType;
        system.callback = callback;
        system.name = name != nullptr ? name : "";
        handle.index = i;
        m_RegisteredSystems |= handle.Mask();
        return handle;
    }
    DebugStringToFile("TransformHierarchyChangeDispatch only supports up to 31 systems", __FILE__, __LINE__, -1, kError);
    return handle;
}

TransformHierarchyChangeSystemHandle TransformHierarchyChangeDispatch::RegisterPermanentInterestSystem(const char* name, const Ozmar::Type* type,
    uint32_t interestType, SystemCallback callback)
{
    TransformHierarchyChangeSystemHandle handle = RegisterSystem(name, interestType, callback);
    if (!handle.IsValid())
        return handle;
    m_PermanentInterestSystems |= handle.Mask();
    TransformPermanentInterests::AddForTypeAndDerived(m_PermanentInterests, type, handle.Mask());
    return handle;
}

void TransformHierarchyChangeDispatch::UnregisterSystem(TransformHierarchyChangeSystemHandle& handle)
{
    if (!IsRegisteredSystem(handle))
    {
        handle.index = TransformHierarchyChangeSystemHandle::kInvalidIndex;
        return;
    }
    const uint32_t bit = handle.Mask();
    System& system = m_Systems[handle.index];
    system.interestType = 0;
    system.callback = nullptr;
    system.name.clear();
    m_RegisteredSystems &= ~bit;
    if (m_PermanentInterestSystems & bit)
    {
        TransformPermanentInterests::RemoveFromAll(m_PermanentInterests, bit);
        m_PermanentInterestSystems &= ~bit;
    }
    handle.index = TransformHierarchyChangeSystemHandle::kInvalidIndex;
}

bool TransformHierarchyChangeDispatch::IsRegisteredSystem(TransformHierarchyChangeSystemHandle handle) const
{
    return handle.index < kMaxSystems && m_Systems[handle.index].interestType != 0;
}

const char* TransformHierarchyChangeDispatch::GetSystemName(TransformHierarchyChangeSystemHandle handle) const
{
    return handle.index < kMaxSystems ? m_Systems[handle.index].name.c_str() : "";
}

void TransformHierarchyChangeDispatch::SetSystemInterested(TransformAccess access, TransformHierarchyChangeSystemHandle handle, bool interested)
{
    uint32_t& mask = access.hierarchy->interestedHierarchySystems[access.index];
    mask = interested ? (mask | handle.Mask()) : (mask & ~handle.Mask());
}

bool TransformHierarchyChangeDispatch::GetSystemInterested(TransformAccessReadOnly access, TransformHierarchyChangeSystemHandle handle)
{
    return (access.hierarchy->interestedHierarchySystems[access.index] & handle.Mask()) != 0;
}

uint32_t TransformHierarchyChangeDispatch::GetPermanentInterestsForType(const Ozmar::Type* type) const
{
    return TransformPermanentInterests::ForType(m_PermanentInterests, type);
}

uint32_t TransformHierarchyChangeDispatch::CalculatePermanentInterests(const Ozmar::Type* ownType, const Ozmar::Type* transformBaseType,
    const GameObject& gameObject) const
{
    return TransformPermanentInterests::Calculate(m_PermanentInterests, ownType, transformBaseType, gameObject);
}

void TransformHierarchyChangeDispatch::AddPermanentInterests(TransformAccess access, const Ozmar::Type* type)
{
    access.hierarchy->interestedHierarchySystems[access.index] |= GetPermanentInterestsForType(type);
}

void TransformHierarchyChangeDispatch::ApplyPermanentInterests(TransformAccess access, uint32_t permanentInterests)
{
    uint32_t& mask = access.hierarchy->interestedHierarchySystems[access.index];
    mask = (mask & ~m_PermanentInterestSystems) | permanentInterests;
}

bool TransformHierarchyChangeDispatch::ValidateInterests(TransformAccessReadOnly access, uint32_t permanentInterests) const
{
    return (access.hierarchy->interestedHierarchySystems[access.index] & m_PermanentInterestSystems) == permanentInterests;
}

void TransformHierarchyChangeDispatch::Dispatch(const TransformAccess* candidates, uint32_t count, uint32_t interestType)
{
    // Each system gets its own filtered list, in slot order.
    CandidateList filtered(count);
    for (uint32_t i = 0; i < kMaxSystems; ++i)
    {
        const System& system = m_Systems[i];
        if ((system.interestType & interestType) == 0 || system.callback == nullptr)
            continue;
        const uint32_t bit = 1u << i;
        filtered.Clear();
        for (uint32_t c = 0; c < count; ++c)
        {
            const TransformAccess& access = candidates[c];
            if (access.hierarchy->interestedHierarchySystems[access.index] & bit)
                filtered.Add(access);
        }
        if (filtered.Count() != 0)
            system.callback(filtered.Data(), filtered.Count());
    }
}

void TransformHierarchyChangeDispatch::DispatchSelfOnly(TransformAccess access, uint32_t interestType)
{
    if (access.hierarchy == nullptr || access.index == TransformInternal::kNoSlot)
        return;
    Dispatch(&access, 1, interestType);
}

void TransformHierarchyChangeDispatch::DispatchSelfAndParents(TransformAccess access, uint32_t interestType)
{
    if (access.hierarchy == nullptr || access.index == TransformInternal::kNoSlot)
        return;
    if (m_RegisteredSystems == 0)
        return;
    const TransformHierarchy& hierarchy = *access.hierarchy;
    uint32_t count = 0;
    for (int32_t slot = int32_t(access.index); slot != -1; slot = hierarchy.parentIndices[slot])
        ++count;
    CandidateList candidates(count);
    for (int32_t slot = int32_t(access.index); slot != -1; slot = hierarchy.parentIndices[slot])
        candidates.Add(TransformAccess{ access.hierarchy, uint32_t(slot) });
    Dispatch(candidates.Data(), candidates.Count(), interestType);
}

void TransformHierarchyChangeDispatch::DispatchSelfAndAllChildren(TransformAccess access, uint32_t interestType)
{
    if (access.hierarchy == nullptr || access.index == TransformInternal::kNoSlot)
        return;
    if (m_RegisteredSystems == 0)
        return;
    const TransformHierarchy& hierarchy = *access.hierarchy;
    const uint32_t count = hierarchy.deepChildCounts[access.index];
    CandidateList candidates(count);
    int32_t slot = int32_t(access.index);
    for (uint32_t i = 0; i < count; ++i)
    {
        candidates.Add(TransformAccess{ access.hierarchy, uint32_t(slot) });
        slot = hierarchy.nextIndices[slot];
    }
    Dispatch(candidates.Data(), candidates.Count(), interestType);
}

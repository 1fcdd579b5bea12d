#include "Runtime/Profiler/MemoryProfiler.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/TestProtocol.h"

#include <atomic>
#include <new>

MemoryProfiler* MemoryProfiler::s_MemoryProfiler = nullptr;

namespace
{
    // Temporary labels take only a root named in the label itself.
    inline bool IsTemporary(const MemLabelId& label)
    {
        return label.identifier <= kLastTemporaryMemLabel;
    }
}

AllocationRootReference::AllocationRootReference(uint32_t index)
    : m_ReferenceCount(0)
    , m_AccumulatedSize(0)
    , m_AreaName(nullptr)
    , m_ObjectName(kMemMemoryProfiler)
    , m_Salt(0)
    , m_Index(index)
    , m_NextFree(-1)
{
}

void AllocationRootReference::AddReference(ProfilerAllocationHeader* header, size_t size)
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
    header->m_Root = GetRoot();
    m_AccumulatedSize.fetch_add(size, std::memory_order_relaxed);
}

void AllocationRootReference::RemoveReference(ProfilerAllocationHeader* header, size_t size)
{
    header->m_Root = AllocationRootWithSalt::kNoRoot;
    m_AccumulatedSize.fetch_sub(size, std::memory_order_relaxed);
    Release();
}

void AllocationRootReference::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && MemoryProfiler::s_MemoryProfiler != nullptr)
        MemoryProfiler::s_MemoryProfiler->UnregisterRootAllocation(GetRoot());
}

void AllocationRootReference::SetObjectName(const char* text)
{
    m_ObjectName.assign(text != nullptr ? text : "");
}

void MemoryProfiler::StaticInitialize()
{
    if (s_MemoryProfiler != nullptr)
        return;
    char* memory = static_cast<char*>(MemoryManager::LowLevelAllocate(sizeof(MemoryProfiler) + 63));
    if (memory == nullptr)
        return;
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(memory) + 63) & ~uintptr_t(63));
    MemoryProfiler* profiler = new (aligned) MemoryProfiler();
    RootReferenceStack* stack = profiler->CreateRootStack(20);
    profiler->m_RootReferenceStack = stack;
    profiler->m_CurrentRootReference = stack->entries;
    s_MemoryProfiler = profiler;
}

MemoryProfiler::MemoryProfiler()
    : m_Roots(kMemMemoryProfiler)
    , m_FreeListHead(-1)
    , m_MemoryToID(kMemMemoryProfiler)
{
}

MemoryProfiler::RootReferenceStack* MemoryProfiler::CreateRootStack(uint32_t capacity)
{
    RootReferenceStack* stack = static_cast<RootReferenceStack*>(
        malloc_internal(sizeof(RootReferenceStack), 16, kMemMemoryProfiler, kAllocateOptionNone, __FILE__, __LINE__));
    stack->entries = static_cast<AllocationRootWithSalt*>(
        malloc_internal(capacity * sizeof(AllocationRootWithSalt), 16, kMemMemoryProfiler, kAllocateOptionNone, __FILE__, __LINE__));
    stack->entries[0] = AllocationRootWithSalt::kNoRoot;
    stack->count = 1;
    stack->capacity = capacity;
    return stack;
}

bool MemoryProfiler::PushAllocationRoot(const MemLabelId& label, bool force)
{
    RootReferenceStack* stack = m_RootReferenceStack;
    if (stack == nullptr)
    {
        if (!label.HasRootReference())
            return false;
        stack = CreateRootStack(10);
        m_RootReferenceStack = stack;
    }
    const AllocationRootWithSalt root = label.GetRootReference();
    if (!force && stack->entries[stack->count - 1] == root)
        return false;
    if (stack->count + 1 >= stack->capacity)
    {
        const uint32_t capacity = stack->capacity * 2;
        stack->entries = static_cast<AllocationRootWithSalt*>(realloc_internal(stack->entries, capacity * sizeof(AllocationRootWithSalt), 16,
            kMemMemoryProfiler, kAllocateOptionNone, __FILE__, __LINE__));
        stack->capacity = capacity;
    }
    stack->entries[stack->count++] = root;
    m_CurrentRootReference = &stack->entries[stack->count - 1];
    return true;
}

void MemoryProfiler::PopAllocationRoot()
{
    RootReferenceStack* stack = m_RootReferenceStack;
    // The bottom entry is never popped.
    if (stack == nullptr || stack->count <= 1)
        return;
    --stack->count;
    m_CurrentRootReference = &stack->entries[stack->count - 1];
}

AllocationRootWithSalt MemoryProfiler::GetCurrentRootReference() const
{
    const AllocationRootWithSalt* current = m_CurrentRootReference;
    return current != nullptr ? *current : AllocationRootWithSalt::kNoRoot;
}

ProfilerAllocationHeader* MemoryProfiler::HeaderOf(const void* pointer, const MemLabelId& label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    return allocator != nullptr ? allocator->GetProfilerHeader(pointer) : nullptr;
}

AllocationRootReference* MemoryProfiler::LookupRootReference(const AllocationRootWithSalt& root) const
{
    if (!root.IsValid())
        return nullptr;
    AutoReadLockT<ReadWriteSpinLock> lock(m_RootsLock);
    if (root.m_RootReferenceIndex >= m_Roots.size())
        return nullptr;
    AllocationRootReference& record = const_cast<AllocationRootReference&>(m_Roots[root.m_RootReferenceIndex]);
    return record.m_Salt == root.m_Salt ? &record : nullptr;
}

void MemoryProfiler::RegisterAllocation(void* pointer, const MemLabelId& label, const char*, int, size_t size)
{
    RegisterAllocation(HeaderOf(pointer, label), label, size);
}

void MemoryProfiler::RegisterAllocation(ProfilerAllocationHeader* header, const MemLabelId& label, size_t size)
{
    if (header == nullptr)
        return;
    header->m_Root = AllocationRootWithSalt::kNoRoot;
    if (label.identifier == kMemMemoryProfilerId)
        return;
    AllocationRootWithSalt root = label.GetRootReference();
    if (!root.IsValid())
    {
        if (IsTemporary(label))
            return;
        root = GetCurrentRootReference();
        if (!root.IsValid())
            return;
    }
    if (AllocationRootReference* record = LookupRootReference(root))
        record->AddReference(header, size);
}

void MemoryProfiler::UnregisterAllocation(void* pointer, size_t size, const MemLabelId& label)
{
    if (pointer != nullptr)
        UnregisterAllocation(HeaderOf(pointer, label), size, label);
}

void MemoryProfiler::UnregisterAllocation(ProfilerAllocationHeader* header, size_t size, const MemLabelId& label)
{
    if (header == nullptr || label.identifier == kMemMemoryProfilerId || !header->m_Root.IsValid())
        return;
    if (AllocationRootReference* record = LookupRootReference(header->m_Root))
        record->RemoveReference(header, size);
}

void MemoryProfiler::TransferOwnership(void* pointer, size_t size, const MemLabelId& label, const AllocationRootWithSalt& newRoot)
{
    ProfilerAllocationHeader* header = HeaderOf(pointer, label);
    if (header == nullptr || IsTemporary(label))
        return;
    if (AllocationRootReference* old = LookupRootReference(header->m_Root))
        old->RemoveReference(header, size);
    if (AllocationRootReference* record = LookupRootReference(newRoot))
        record->AddReference(header, size);
}

AllocationRootWithSalt MemoryProfiler::RegisterRootAllocation(void* pointer, size_t, const MemLabelId& label, const char* areaName, const char* objectName)
{
    ProfilerAllocationHeader* header = pointer != nullptr ? HeaderOf(pointer, label) : nullptr;
    if (header == nullptr || IsTemporary(label))
        return AllocationRootWithSalt::kNoRoot;
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    const size_t requested = allocator->GetRequestedPtrSize(pointer);
    if (AllocationRootReference* old = LookupRootReference(header->m_Root))
        old->RemoveReference(header, requested);
    CreateRootReference(header, requested, areaName, objectName);
    return header->m_Root;
}

AllocationRootReference* MemoryProfiler::CreateRootReference(ProfilerAllocationHeader* header, size_t size, const char* areaName, const char* objectName)
{
    AllocationRootReference* record;
    {
        AutoWriteLockT<ReadWriteSpinLock> lock(m_RootsLock);
        if (m_FreeListHead >= 0)
        {
            record = &m_Roots[size_t(m_FreeListHead)];
            m_FreeListHead = record->m_NextFree;
            record->m_NextFree = -1;
        }
        else
        {
            const uint32_t index = uint32_t(m_Roots.size());
            record = new (&m_Roots.emplace_back_uninitialized()) AllocationRootReference(index);
        }
        record->SetObjectName(objectName);
        record->m_AreaName = areaName;
    }
    record->AddReference(header, size);
    return record;
}

void MemoryProfiler::UnregisterRootAllocation(const AllocationRootWithSalt& root)
{
    AllocationRootReference* record = LookupRootReference(root);
    if (record != nullptr)
        ReleaseToFreeList(*record);
}

void MemoryProfiler::ReleaseToFreeList(AllocationRootReference& record)
{
    AutoWriteLockT<ReadWriteSpinLock> lock(m_RootsLock);
    ++record.m_Salt;
    record.m_NextFree = m_FreeListHead;
    m_FreeListHead = int32_t(record.m_Index);
}

void MemoryProfiler::RetainRootReference(const AllocationRootWithSalt& root)
{
    if (AllocationRootReference* record = LookupRootReference(root))
        record->Retain();
}

void MemoryProfiler::ReleaseRootReference(const AllocationRootWithSalt& root)
{
    if (AllocationRootReference* record = LookupRootReference(root))
        record->Release();
}

void MemoryProfiler::GetRootAllocationInfos(dynamic_array<RootAllocationInfo>& list) const
{
    AutoReadLockT<ReadWriteSpinLock> lock(m_RootsLock);
    list.reserve(list.size() + m_Roots.size());
    for (size_t i = 0; i < m_Roots.size(); ++i)
    {
        const AllocationRootReference& record = m_Roots[i];
        const uint64_t size = record.m_AccumulatedSize.load(std::memory_order_relaxed);
        if (size == 0)
            continue;
        RootAllocationInfo& info = list.emplace_back();
        info.areaName = record.m_AreaName;
        info.objectName.assign(record.m_ObjectName);
        info.accumulatedSize = size;
        info.rootIndex = record.m_Index;
        info.root = record.GetRoot();
    }
}

void MemoryProfiler::RegisterMemoryToID(uint64_t identifier, uint64_t size)
{
    AutoWriteLockT<ReadWriteSpinLock> lock(m_MemoryToIDLock);
    m_MemoryToID[identifier] += size;
}

void MemoryProfiler::UnregisterMemoryToID(uint64_t identifier, uint64_t size)
{
    AutoWriteLockT<ReadWriteSpinLock> lock(m_MemoryToIDLock);
    auto found = m_MemoryToID.find(identifier);
    if (found == m_MemoryToID.end())
    {
        DebugStringToFile("Id not found in map", __FILE__, __LINE__, -1, kError);
        return;
    }
    found->second -= size;
    if (found->second == 0)
        m_MemoryToID.erase(found);
}

uint64_t MemoryProfiler::GetMemoryForID(uint64_t identifier) const
{
    AutoWriteLockT<ReadWriteSpinLock> lock(m_MemoryToIDLock);
    auto found = m_MemoryToID.find(identifier);
    return found != m_MemoryToID.end() ? found->second : 0;
}

uint64_t MemoryProfiler::GetMemLabelAllocations(dynamic_array<std::pair<MemLabelIdentifier, uint64_t> >& pairs,
    const dynamic_array<MemLabelIdentifier>& ignored)
{
    uint64_t total = 0;
    for (MemLabelIdentifier id = 0; id < kMemLabelCount; ++id)
    {
        bool skip = false;
        for (MemLabelIdentifier ignoredId : ignored)
            skip = skip || ignoredId == id;
        if (skip)
            continue;
        const uint64_t bytes = GetMemoryManager().GetAllocatedMemory(MemLabelId(id, AllocationRootWithSalt::kNoRoot));
        if (bytes == 0)
            continue;
        pairs.emplace_back(id, bytes);
        total += bytes;
    }
    return total;
}

void MemoryProfiler::GetIgnoredMemoryLabels(dynamic_array<MemLabelIdentifier>& list)
{
    const MemLabelIdentifier ignored[] = { kMemTempAllocId, kMemTempJobAllocId, kMemTempOverflowId, kMemLogId, kMemProfilerId, kMemMemoryProfilerId };
    for (MemLabelIdentifier id : ignored)
        list.push_back(id);
}

namespace
{
    std::atomic<uint64_t> gLastReportedAllocatedMemory(0);
}

uint64_t MemoryProfiler::GetLastReportedAllocatedMemory()
{
    return gLastReportedAllocatedMemory.load(std::memory_order_acquire);
}

void MemoryProfiler::ReportAllocatedMemory()
{
    dynamic_array<MemLabelIdentifier> ignored(kMemTempAlloc);
    GetIgnoredMemoryLabels(ignored);
    dynamic_array<std::pair<MemLabelIdentifier, uint64_t> > labels(kMemTempAlloc);
    const uint64_t total = GetMemLabelAllocations(labels, ignored);
    gLastReportedAllocatedMemory.store(total, std::memory_order_release);
    const core::string text = Testing::MemoryLeakString(size_t(total), labels);

    // A trace of the shutdown path would say nothing about where the memory
    // came from.
    const StackTraceLogType kept = GetStackTraceLogType(LogType_Log);
    SetStackTraceLogType(LogType_Log, kStackTraceLogNone);
    DebugStringToFile(text, __FILE__, __LINE__, -1, kLog | kNoStacktrace);
    SetStackTraceLogType(LogType_Log, kept);
}

void MemoryProfiler::ThreadCleanup()
{
    RootReferenceStack* stack = m_RootReferenceStack;
    if (stack == nullptr)
        return;
    m_RootReferenceStack = nullptr;
    m_CurrentRootReference = nullptr;
    free_alloc_internal(stack->entries, kMemMemoryProfiler);
    free_alloc_internal(stack, kMemMemoryProfiler);
}

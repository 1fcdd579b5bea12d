#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManagerPreallocatedBlock.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <chrono>
#include <new>
#include <utility>

namespace
{
    // The manager and every allocator object of the set-up live here, in
    // creation order, each at its alignment and rounded up to 16 bytes;
    // nothing is given back. Static storage, so it exists before any
    // constructor has run.
    const size_t kPreallocatedBlockSize = 128 * 1024;
    alignas(64) char gPreallocatedBlock[kPreallocatedBlockSize];
    size_t gPreallocatedBlockUsed = 0;
    // Where the default set-up's objects start; a clean-up on the main
    // thread destroys them, so a later set-up places its own there again.
    size_t gSetupMark = 0;

    const uint32_t kMainThreadTempStackSize = 1024 * 1024;

    // Calls back into the manager (a console line allocates) are not logged again.
    thread_local bool tLoggingAllocation = false;

    // Set by DisallowAllocationsOnThisThread; the report itself allocates,
    // so the flag is down while it is written.
    thread_local bool tAllocationsDisallowed = false;

    void CheckAllocationAllowed()
    {
        if (!tAllocationsDisallowed)
            return;
        tAllocationsDisallowed = false;
        DebugStringToFile("Memory was allocated on a thread on which allocations are not allowed at this time.", __FILE__, __LINE__, -1,
            kError);
        tAllocationsDisallowed = true;
    }

    // A resize is reported once, not again by the allocation it may move to.
    class ScopedAllocationReported
    {
    public:
        ScopedAllocationReported()
            : m_Disallowed(tAllocationsDisallowed)
        {
            CheckAllocationAllowed();
            tAllocationsDisallowed = false;
        }
        ~ScopedAllocationReported() { tAllocationsDisallowed = m_Disallowed; }

    private:
        bool m_Disallowed;
    };

    struct MemoryLockContext
    {
        std::atomic<int32_t> lockRequested{ 0 };
        int rounds = 0;
        std::atomic<int32_t> activeOperations{ 0 };
        std::atomic<int32_t> waitingOperations{ 0 };
        // Set while the locker lets the waiting operations through.
        std::atomic<bool> roundOpen{ false };
        Mutex entryMutex;
        // Closed while the locker lets one round of waiting operations through
        // the entry: they wait here until it holds the entry again. A flag,
        // not a second mutex, so the locker never nests two locks in both
        // orders.
        std::atomic<bool> gateClosed{ false };
        std::atomic<MemoryManager::MemoryLock::BlockedOperationCallback> callback{ nullptr };
    };

    uint64_t MillisecondsNow()
    {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
    }

    MemoryLockContext& GetMemoryLockContext()
    {
        // Usable from the first allocation on, whatever the static order.
        static MemoryLockContext* const context = MemoryManagerDetail::CreateInPreallocatedBlock<MemoryLockContext>();
        return *context;
    }

    // The run-time initialisation brings the allocators up before any other step.
    RegisterRuntimeInitializeAndCleanup gMemoryManagerInitialization([](void*) { MemoryManager::StaticInitialize(); }, nullptr, -2000000000);
    // Right before the memory report (and after the job workers are gone):
    // blocks that workers freed are given back and the queues go with them.
    RegisterRuntimeInitializeAndCleanup gMainThreadFreeQueuesCleanup(nullptr,
        [](void*) { GetMemoryManager().ReleaseMainThreadFreeQueues(); }, -1999999998);

    const char* const kMemLabelNames[kMemLabelCount] = {
#define DO_LABEL(name, id) #name,
#include "Runtime/Allocator/MemoryLabelList.h"
#undef DO_LABEL
    };

    profiling::Marker gNativeAllocMarker(23, "Native.Alloc", 0);
    profiling::Marker gNativeReallocMarker(23, "Native.Realloc", 0);
    profiling::Marker gNativeDeallocMarker(23, "Native.Dealloc", 0);
    profiling::Marker gNativeDeallocSlowMarker(23, "Native.DeallocSlow", 16);

    const uint64_t kMaxSize = SIZE_MAX;
    const size_t kMaxSystemBlockSize = size_t(1) << 47;

    // One comparison: the size plus the worst alignment and the allocators'
    // own overhead must stay representable.
    inline bool SizeOverflows(size_t size, size_t alignmentMask)
    {
        return size > kMaxSize - alignmentMask - 65537;
    }

    inline size_t AlignmentMask(size_t alignment)
    {
        return ((alignment != 0 ? alignment : 1) - 1) | 15;
    }

    inline bool ReturnsNull(AllocateOptions options)
    {
        return (options & kAllocateOptionReturnNullIfOutOfMemory) != 0;
    }

    inline LogMessageFlags OverflowMode(AllocateOptions options)
    {
        return ReturnsNull(options) ? kScriptingWarning : kError | kFatal;
    }

    inline bool IsCustomSlotUsed(uintptr_t value)
    {
        // Free slots hold the index of the next free slot, at most 512.
        return value > uintptr_t(kMaxCustomAllocators);
    }

    class SampleScope
    {
    public:
        SampleScope(const profiling::Marker& marker, bool active) : m_Marker(active ? &marker : nullptr)
        {
            if (m_Marker != nullptr)
            {
                profiler_begin(m_Marker);
                profiler_add_callstack_to_sample();
            }
        }
        ~SampleScope()
        {
            if (m_Marker != nullptr)
                profiler_end(m_Marker);
        }

    private:
        const profiling::Marker* m_Marker;
    };
}

void* MemoryManagerDetail::TakePreallocatedMemory(size_t size, size_t alignment)
{
    const size_t align = alignment > 16 ? alignment : 16;
    const size_t start = (gPreallocatedBlockUsed + align - 1) & ~(align - 1);
    const size_t rounded = (size + 15) & ~size_t(15);
    if (start > kPreallocatedBlockSize || rounded > kPreallocatedBlockSize - start)
    {
        DebugStringToFile("The memory manager's pre-allocated block is exhausted.", __FILE__, __LINE__, -1, kError | kFatal);
        abort();
    }
    void* memory = gPreallocatedBlock + start;
    gPreallocatedBlockUsed = start + rounded;
    return memory;
}

std::atomic<uint64_t> MemoryManager::m_RegisteredGfxDriverMemory(0);

MemoryManager::LabelStatisticsSlot MemoryManager::s_LabelStatistics[MemoryManager::kLabelStatisticsSlots];

MemoryManager& GetMemoryManager()
{
    static MemoryManager* const manager = new (MemoryManagerDetail::TakePreallocatedMemory(sizeof(MemoryManager), alignof(MemoryManager))) MemoryManager();
    return *manager;
}

MemoryManager::MemoryManager()
    : m_NumAllocators(0)
    , m_BucketAllocator(nullptr)
    , m_FallbackAllocator(nullptr)
    , m_TempAllocator(nullptr)
    , m_NextFreeCustomAllocatorIndex(0)
    , m_NumCustomAllocators(0)
    , m_IsActive(false)
    , m_IsInitializedMainThread(false)
    , m_IsDebugAllocatorActive(false)
    , m_LogAllocations(false)
    , m_LogTemporaryAllocations(false)
    , m_LogMinimumSize(0)
{
    static_assert(kLabelStatisticsSlots == AllocatorStatistics::kThreadSlots, "the label counters use the allocators' thread slots");
    GetMemoryLockContext();
    for (int i = 0; i < kMaxFixedAllocators; ++i)
    {
        m_Allocators[i] = nullptr;
        m_MainAllocators[i] = nullptr;
        m_ThreadAllocators[i] = nullptr;
    }
    for (int slot = 0; slot < kMaxCustomAllocators; ++slot)
        m_CustomAllocators[slot] = uintptr_t(slot + 1);

    m_FallbackAllocator = new (MemoryManagerDetail::TakePreallocatedMemory(sizeof(DynamicHeapAllocator<LowLevelAllocator>), alignof(DynamicHeapAllocator<LowLevelAllocator>)))
        DynamicHeapAllocator<LowLevelAllocator>(1024 * 1024, 0, true, nullptr, "ALLOC_FALLBACK");

    for (int id = 0; id < kMemLabelCount; ++id)
    {
        LabelInfo& info = m_Labels[id];
        info.allocator = m_FallbackAllocator;
        info.correspondingThreadLabel = 0;
    }
    for (LabelStatisticsSlot& slot : s_LabelStatistics)
    {
        for (LabelCounters& counters : slot.labels)
        {
            counters.allocatedMemory.store(0, std::memory_order_relaxed);
            counters.numAllocations.store(0, std::memory_order_relaxed);
            counters.largestAllocation.store(0, std::memory_order_relaxed);
        }
    }
    m_AllocationLogCallbacks.Register(&MemoryManager::LogAllocationToConsole);
    m_DeallocationLogCallbacks.Register(&MemoryManager::LogDeallocationToConsole);
}

int MemoryManager::AddFixedAllocator(BaseAllocator* allocator, BaseAllocator* mainHeap, BaseAllocator* threadHeap)
{
    const int index = m_NumAllocators++;
    m_Allocators[index] = allocator;
    m_MainAllocators[index] = mainHeap;
    m_ThreadAllocators[index] = threadHeap;
    return index;
}

void MemoryManager::BindLabel(MemLabelIdentifier identifier, BaseAllocator* allocator, MemLabelIdentifier threadLabel)
{
    m_Labels[identifier].allocator = allocator;
    m_Labels[identifier].correspondingThreadLabel = threadLabel;
}

void MemoryManager::StaticInitialize()
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.m_IsInitializedMainThread)
        manager.ThreadInitialize(kMainThreadTempStackSize);
}

void MemoryManager::InitializeMainThreadAllocators()
{
    gSetupMark = gPreallocatedBlockUsed;
    m_IsDebugAllocatorActive = HasARGV("debugallocator") && InitializeDebugAllocator();
    if (!m_IsDebugAllocatorActive)
        InitializeDefaultAllocators();

    m_TempAllocator = MemoryManagerDetail::CreateInPreallocatedBlock<TLSAllocator<StackAllocator> >("ALLOC_TEMP_THREAD");
    AddFixedAllocator(m_TempAllocator);
    BindLabel(kMemTempAllocId, m_TempAllocator, kMemTempJobAllocId);

    m_IsInitializedMainThread = true;
    m_IsActive = true;
    MemoryProfiler::StaticInitialize();
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    MemLabelId overflowLabel = kMemTempOverflow;
    if (CurrentThread::IsMainThread())
    {
        if (!m_IsInitializedMainThread)
            InitializeMainThreadAllocators();
        overflowLabel = kMemTempJobAlloc;
    }
    // Nothing would own a stack made before the main thread's set-up, and a
    // thread keeps the stack it already has.
    if (m_IsDebugAllocatorActive || m_TempAllocator == nullptr || m_TempAllocator->GetCurrentAllocator() != nullptr)
        return;
    void* memory = malloc_internal(sizeof(StackAllocator), 64, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
    m_TempAllocator->ThreadInitialize(new (memory) StackAllocator(stackSize, overflowLabel, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!CurrentThread::IsMainThread())
    {
        if (MemoryProfiler::s_MemoryProfiler != nullptr)
            MemoryProfiler::s_MemoryProfiler->ThreadCleanup();
        if (m_BucketAllocator != nullptr)
            m_BucketAllocator->ThreadCleanup();
        return;
    }

    // Shutdown: the objects stay in the pre-allocated block, and blocks they
    // gave out are never freed one by one. The profiler's registry lives in
    // those heaps, so it is let go first; a later set-up starts a new one.
    if (MemoryProfiler::s_MemoryProfiler != nullptr)
    {
        MemoryProfiler::s_MemoryProfiler->ThreadCleanup();
        MemoryProfiler::s_MemoryProfiler = nullptr;
    }
    m_TempAllocator = nullptr;
    m_IsActive = false;
    m_IsInitializedMainThread = false;
    m_IsDebugAllocatorActive = false;
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        if (m_MainAllocators[i] != nullptr)
            m_MainAllocators[i]->~BaseAllocator();
        if (m_ThreadAllocators[i] != nullptr)
            m_ThreadAllocators[i]->~BaseAllocator();
        m_Allocators[i] = m_MainAllocators[i] = m_ThreadAllocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    if (m_BucketAllocator != nullptr)
    {
        m_BucketAllocator->~BaseAllocator();
        m_BucketAllocator = nullptr;
    }
    for (int id = 0; id < kMemLabelCount; ++id)
        BindLabel(id, m_FallbackAllocator);
    gPreallocatedBlockUsed = gSetupMark;
}

void MemoryManager::ReleaseMainThreadFreeQueues()
{
    // The allocators built from a main and a worker heap are the ones that
    // queue a worker's free of a main-heap block; their clean-up pass frees
    // the queue.
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        if (m_MainAllocators[i] != nullptr)
            m_Allocators[i]->FrameMaintenance(true);
    }
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadTempAllocFrameMaintenance()
{
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(false);
}

size_t MemoryManager::GetTempAllocatorSize()
{
    StackAllocator* stack = m_TempAllocator != nullptr ? m_TempAllocator->GetCurrentAllocator() : nullptr;
    return stack != nullptr ? stack->GetBlockSize() : 0;
}

bool MemoryManager::SetTempAllocatorRequestedSize(size_t size)
{
    StackAllocator* stack = m_TempAllocator != nullptr ? m_TempAllocator->GetCurrentAllocator() : nullptr;
    if (stack == nullptr)
        return false;
    const size_t kMinimumTempAllocatorSize = 1024 * 1024;
    stack->SetRequestedSize(size > kMinimumTempAllocatorSize ? size : kMinimumTempAllocatorSize);
    return true;
}

bool MemoryManager::ProfilesMemory(MemLabelIdentifier identifier) const
{
    const int mode = profiler_get_memory_record_mode();
    if (mode != 2 && mode != 3)
        return false;
    return identifier != kMemProfilerId && identifier != kMemMemoryProfilerId;
}

void MemoryManager::RegisterAllocation(BaseAllocator* allocator, void* pointer, size_t alignment, const MemLabelId& label,
    const char* operationName, const char* file, int line)
{
    const uint64_t size = allocator->GetRequestedPtrSize(pointer);
    if (label.identifier < kMemLabelCount)
    {
        LabelCounters& counters = s_LabelStatistics[AllocatorStatistics::CallingThreadSlot()].labels[label.identifier];
        counters.allocatedMemory.fetch_add(size, std::memory_order_relaxed);
        counters.numAllocations.fetch_add(1, std::memory_order_relaxed);
        uint64_t largest = counters.largestAllocation.load(std::memory_order_relaxed);
        while (size > largest && !counters.largestAllocation.compare_exchange_weak(largest, size, std::memory_order_relaxed))
        {
        }
    }
    ProfilerAllocationHeader* header = allocator->GetProfilerHeader(pointer);
    if (MemoryProfiler::s_MemoryProfiler != nullptr)
        MemoryProfiler::s_MemoryProfiler->RegisterAllocation(header, label, size_t(size));
    else if (header != nullptr)
        header->m_Root = AllocationRootWithSalt::kNoRoot;

    if (ShouldLogAllocation(size_t(size), false) && !tLoggingAllocation)
    {
        tLoggingAllocation = true;
        const AllocationLogDetails details = { pointer, size_t(size), alignment, label, operationName, file, line };
        m_AllocationLogCallbacks.Invoke(details);
        tLoggingAllocation = false;
    }
}

void MemoryManager::RegisterDeallocation(BaseAllocator* allocator, void* pointer, const MemLabelId& label, const char* operationName)
{
    if (pointer == nullptr)
        return;
    const uint64_t size = allocator->GetRequestedPtrSize(pointer);
    if (MemoryProfiler::s_MemoryProfiler != nullptr)
        MemoryProfiler::s_MemoryProfiler->UnregisterAllocation(allocator->GetProfilerHeader(pointer), size_t(size), label);
    if (label.identifier < kMemLabelCount)
    {
        LabelCounters& counters = s_LabelStatistics[AllocatorStatistics::CallingThreadSlot()].labels[label.identifier];
        counters.allocatedMemory.fetch_sub(size, std::memory_order_relaxed);
        counters.numAllocations.fetch_sub(1, std::memory_order_relaxed);
    }
    if (ShouldLogAllocation(size_t(size), false) && !tLoggingAllocation)
    {
        tLoggingAllocation = true;
        m_DeallocationLogCallbacks.Invoke(pointer, size_t(size), operationName);
        tLoggingAllocation = false;
    }
}

void MemoryManager::LogTemporaryAllocation(void* pointer, size_t size, size_t alignment, const MemLabelId& label, const char* file, int line)
{
    if (!ShouldLogAllocation(size, true) || tLoggingAllocation)
        return;
    tLoggingAllocation = true;
    const AllocationLogDetails details = { pointer, size, alignment, label, "Allocate", file, line };
    m_AllocationLogCallbacks.Invoke(details);
    tLoggingAllocation = false;
}

void MemoryManager::StartLoggingAllocations(size_t minimumSize, bool logTemporary)
{
    m_LogMinimumSize.store(minimumSize, std::memory_order_relaxed);
    m_LogTemporaryAllocations.store(logTemporary, std::memory_order_relaxed);
    m_LogAllocations.store(true, std::memory_order_release);
}

void MemoryManager::StopLoggingAllocations()
{
    m_LogAllocations.store(false, std::memory_order_release);
    m_LogTemporaryAllocations.store(false, std::memory_order_relaxed);
}

bool MemoryManager::ShouldLogAllocation(size_t size, bool temporary) const
{
    return m_LogAllocations.load(std::memory_order_acquire) && size >= m_LogMinimumSize.load(std::memory_order_relaxed)
        && (!temporary || m_LogTemporaryAllocations.load(std::memory_order_relaxed));
}

void MemoryManager::LogAllocationToConsole(const AllocationLogDetails& details)
{
    const size_t total = GetMemoryManager().GetTotalAllocatedMemory();
    printf_console("%s (0x%p): %11zu\tTotal: %.2fMB (%zu) in %s:%d\n", details.function, details.ptr, details.size,
        double(float(total) / 1048576.0f), total, details.file != nullptr ? details.file : "", details.line);
}

void MemoryManager::LogDeallocationToConsole(void* pointer, size_t size, const char* operationName)
{
    const size_t total = GetMemoryManager().GetTotalAllocatedMemory() - size;
    printf_console("%s (0x%p): -%11zu\tTotal: %.2fMB (%zu)\n", operationName, pointer, size, double(float(total) / 1048576.0f), total);
}

MemoryManager::MemoryLock::MemoryLock(BaseAllocator* allocator)
{
    MemoryLockContext& context = GetMemoryLockContext();
    // Counted before looking at the request (both sequentially consistent):
    // either the locker sees this operation or this operation sees the lock.
    context.activeOperations.fetch_add(1);
    if (context.lockRequested.load() == 0 || (allocator != nullptr && allocator->IsSnapshotExempt()))
        return;

    context.activeOperations.fetch_sub(1);
    if (BlockedOperationCallback callback = context.callback.load(std::memory_order_acquire))
        callback(allocator);
    context.waitingOperations.fetch_add(1);
    for (;;)
    {
        context.entryMutex.Lock();
        context.entryMutex.Unlock();
        // Counted again before leaving the waiting count, so a locker that
        // lets a round through still waits for it.
        context.activeOperations.fetch_add(1);
        if (context.roundOpen.load() || context.lockRequested.load() == 0)
            break;
        // Got in between an unlock and the next lock: wait for that one too.
        context.activeOperations.fetch_sub(1);
    }
    context.waitingOperations.fetch_sub(1);
    while (context.gateClosed.load())
        CurrentThread::Yield();
}

MemoryManager::MemoryLock::~MemoryLock()
{
    GetMemoryLockContext().activeOperations.fetch_sub(1);
}

void MemoryManager::MemoryLock::LockAllOperations(BlockedOperationCallback callback)
{
    MemoryLockContext& context = GetMemoryLockContext();
    context.callback.store(callback, std::memory_order_release);
    context.rounds = 0;
    context.entryMutex.Lock();
    context.lockRequested.exchange(1);
    int timeoutMs = 5;
    uint64_t start = MillisecondsNow();
    while (context.activeOperations.load() > 0)
    {
        CurrentThread::Yield();
        if (MillisecondsNow() - start <= uint64_t(timeoutMs))
            continue;
        // Let the operations that wait at the entry through, one round.
        ++context.rounds;
        timeoutMs = timeoutMs * 2 < 100 ? timeoutMs * 2 : 100;
        context.gateClosed.store(true);
        context.roundOpen.store(true);
        context.entryMutex.Unlock();
        while (context.waitingOperations.load() != 0)
            CurrentThread::Yield();
        context.entryMutex.Lock();
        context.roundOpen.store(false);
        context.gateClosed.store(false);
        start = MillisecondsNow();
    }
}

void MemoryManager::MemoryLock::UnlockAllOperations()
{
    MemoryLockContext& context = GetMemoryLockContext();
    context.lockRequested.exchange(0);
    context.callback.store(nullptr, std::memory_order_release);
    context.entryMutex.Unlock();
}

bool MemoryManager::MemoryLock::IsLock()
{
    return GetMemoryLockContext().lockRequested.load(std::memory_order_acquire) != 0;
}

void MemoryManager::DisallowAllocationsOnThisThread()
{
    tAllocationsDisallowed = true;
}

void MemoryManager::ReallowAllocationsOnThisThread()
{
    tAllocationsDisallowed = false;
}

bool MemoryManager::AreAllocationsAllowedOnThisThread()
{
    return !tAllocationsDisallowed;
}

void* MemoryManager::Allocate(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line)
{
    // A temporary block that fits on the calling thread's stack, while
    // nothing is to be reported or logged about it: the stack, in line.
    if (label.identifier == kMemTempAllocId && m_IsActive && !tAllocationsDisallowed && m_TempAllocator != nullptr
        && !m_LogAllocations.load(std::memory_order_acquire))
    {
        const size_t mask = AlignmentMask(alignment);
        StackAllocator* stack = m_TempAllocator->GetCurrentAllocator();
        if (stack != nullptr && !SizeOverflows(size, mask))
        {
            if (void* pointer = stack->AllocateOnStack(size != 0 ? size : 1, mask + 1))
                return pointer;
        }
    }
    return AllocateRouted(size, alignment, label, options, file, line);
}

__attribute__((noinline)) void* MemoryManager::AllocateRouted(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options,
    const char* file, int line)
{
    CheckAllocationAllowed();
    if (size == 0)
        size = 1;
    const size_t mask = AlignmentMask(alignment);
    if (SizeOverflows(size, mask))
    {
        DebugStringToFile("Overflow in memory allocator.", __FILE__, __LINE__, -1, OverflowMode(options));
        return nullptr;
    }
    const size_t effectiveAlignment = mask + 1;

    if (!m_IsActive)
    {
        void* pointer = m_FallbackAllocator->Allocate(size, effectiveAlignment);
        if (pointer == nullptr)
        {
            // Callers of a request without the return-null option never see null.
            if (!ReturnsNull(options))
                OutOfMemoryError(size, alignment, label, line, file);
            return nullptr;
        }
        if (label.identifier > kLastTemporaryMemLabel)
            RegisterAllocation(m_FallbackAllocator, pointer, alignment, label, "Allocate", file, line);
        return pointer;
    }

    if (label.identifier == kMemTempAllocId)
    {
        void* pointer = m_TempAllocator != nullptr ? m_TempAllocator->Allocate(size, effectiveAlignment) : nullptr;
        if (pointer == nullptr)
            return Allocate(size, effectiveAlignment, kMemTempOverflow, options, file, line);
        LogTemporaryAllocation(pointer, size, alignment, label, file, line);
        return pointer;
    }

    BaseAllocator* allocator = GetAllocator(label);
    MemoryLock token(allocator);
    SampleScope sample(gNativeAllocMarker, ProfilesMemory(label.identifier) && (gNativeAllocMarker.IsListened() || profiler_is_enabled()));
    void* pointer = allocator != nullptr ? allocator->Allocate(size, effectiveAlignment) : nullptr;
    if (pointer == nullptr)
    {
        if (!ReturnsNull(options))
            OutOfMemoryError(size, alignment, label, line, file);
        return nullptr;
    }
    if (label.identifier > kLastTemporaryMemLabel)
        RegisterAllocation(allocator, pointer, alignment, label, "Allocate", file, line);
    else
        LogTemporaryAllocation(pointer, size, alignment, label, file, line);
    return pointer;
}

void* MemoryManager::Reallocate(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    ScopedAllocationReported reported;
    const size_t mask = AlignmentMask(alignment);
    if (SizeOverflows(size, mask))
    {
        DebugStringToFile("Overflow in memory allocator.", __FILE__, __LINE__, -1, OverflowMode(options));
        return nullptr;
    }
    const size_t effectiveAlignment = mask + 1;

    if (!m_IsActive)
    {
        // Registered blocks are re-registered as they change, exactly as on
        // the routed path, so that the label counters stay right.
        if (!m_FallbackAllocator->Contains(pointer))
            return ReallocateElsewhere(pointer, size, effectiveAlignment, label, options, file, line);
        if (label.identifier > kLastTemporaryMemLabel)
            return ReallocateInAllocator(m_FallbackAllocator, pointer, size, effectiveAlignment, label, options, file, line);
        void* result = m_FallbackAllocator->Reallocate(pointer, size, effectiveAlignment);
        if (result == nullptr && !ReturnsNull(options))
            OutOfMemoryError(size, alignment, label, line, file);
        return result;
    }

    if (label.identifier <= kLastTemporaryMemLabel)
    {
        // Only the allocator that holds a block may resize it: a block from
        // elsewhere (an overflow that left the thread's stack, another label)
        // moves instead of being read with the wrong allocator's layout.
        BaseAllocator* allocator = label.identifier == kMemTempAllocId ? m_TempAllocator : GetAllocator(label);
        if (allocator == nullptr || !allocator->Contains(pointer))
            return ReallocateElsewhere(pointer, size, effectiveAlignment, label, options, file, line);
        void* result = allocator->Reallocate(pointer, size, effectiveAlignment);
        if (result != nullptr)
            return result;
        // The block is still the allocator's; the overflow label, the last
        // resort, gets a copy of it and is not asked twice.
        if (label.identifier != kMemTempOverflowId)
        {
            const size_t oldSize = allocator->GetPtrSize(pointer);
            void* moved = Allocate(size, effectiveAlignment, kMemTempOverflow, options, file, line);
            if (moved != nullptr)
            {
                AllocatorPoisoning::MoveBlockBytes(moved, pointer, oldSize < size ? oldSize : size);
                allocator->Deallocate(pointer);
            }
            return moved;
        }
        if (!ReturnsNull(options))
            OutOfMemoryError(size, alignment, label, line, file);
        return nullptr;
    }

    BaseAllocator* allocator = GetAllocator(label);
    {
        MemoryLock token(allocator);
        SampleScope sample(gNativeReallocMarker, ProfilesMemory(label.identifier) && (gNativeReallocMarker.IsListened() || profiler_is_enabled()));
        if (allocator != nullptr && allocator->Contains(pointer))
            return ReallocateInAllocator(allocator, pointer, size, effectiveAlignment, label, options, file, line);
    }
    return ReallocateElsewhere(pointer, size, effectiveAlignment, label, options, file, line);
}

void* MemoryManager::ReallocateInAllocator(BaseAllocator* allocator, void* pointer, size_t size, size_t alignment, const MemLabelId& label,
    AllocateOptions options, const char* file, int line)
{
    // The block's root outlives the move.
    const AllocationRootWithSalt root = allocator->GetProfilerHeader(pointer) != nullptr ? allocator->GetProfilerHeader(pointer)->m_Root : AllocationRootWithSalt::kNoRoot;
    retain_root_reference(root);
    // The block keeps its root across the move, as its label would say.
    const MemLabelId rootedLabel = label.HasRootReference() || !root.IsValid() ? label : MemLabelId(label.identifier, root);

    RegisterDeallocation(allocator, pointer, label, "Reallocate");
    void* result = allocator->Reallocate(pointer, size, alignment);
    if (result == nullptr)
    {
        // The old block is still valid: it stays registered as it was.
        RegisterAllocation(allocator, pointer, alignment, rootedLabel, "Reallocate", file, line);
        release_root_reference(root);
        if (!ReturnsNull(options))
            OutOfMemoryError(size, alignment, label, line, file);
        return nullptr;
    }
    RegisterAllocation(allocator, result, alignment, rootedLabel, "Reallocate", file, line);
    release_root_reference(root);
    return result;
}

void* MemoryManager::ReallocateElsewhere(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options,
    const char* file, int line)
{
    // The block was allocated under another label: move it to this one.
    BaseAllocator* owner = GetAllocatorContainingPtr(pointer);
    if (owner == nullptr)
    {
        ReportUnownedPointer(pointer);
        return nullptr;
    }
    const size_t oldSize = owner->GetPtrSize(pointer);
    void* result = Allocate(size, alignment, label, options, file, line);
    if (result != nullptr)
    {
        // The usable size may run into slack the sanitizer build marks off limits.
        AllocatorPoisoning::MoveBlockBytes(result, pointer, oldSize < size ? oldSize : size);
        Deallocate(pointer);
    }
    return result;
}

void MemoryManager::Deallocate(void* pointer, const MemLabelId& label)
{
    if (label.identifier == kMemTempAllocId && m_IsActive && m_TempAllocator != nullptr)
    {
        StackAllocator* stack = m_TempAllocator->GetCurrentAllocator();
        if (stack != nullptr && stack->DeallocateOnStack(pointer))
            return;
    }
    DeallocateRouted(pointer, label);
}

__attribute__((noinline)) void MemoryManager::DeallocateRouted(void* pointer, const MemLabelId& label)
{
    if (pointer == nullptr)
        return;

    if (!m_IsActive)
    {
        // Registered on allocation, so unregistered here.
        if (label.identifier > kLastTemporaryMemLabel && m_FallbackAllocator->Contains(pointer))
        {
            RegisterDeallocation(m_FallbackAllocator, pointer, label, "Deallocate");
            m_FallbackAllocator->Deallocate(pointer);
            return;
        }
        Deallocate(pointer);
        return;
    }

    if (label.identifier > kLastTemporaryMemLabel)
    {
        BaseAllocator* allocator = GetAllocator(label);
        bool owned;
        {
            MemoryLock token(allocator);
            SampleScope sample(gNativeDeallocMarker, ProfilesMemory(label.identifier) && (gNativeDeallocMarker.IsListened() || profiler_is_enabled()));
            owned = allocator != nullptr && allocator->Contains(pointer);
            if (owned)
            {
                RegisterDeallocation(allocator, pointer, label, "Deallocate");
                allocator->Deallocate(pointer);
            }
        }
        if (!owned)
            Deallocate(pointer);
        return;
    }

    if (label.identifier == kMemTempAllocId)
    {
        if (m_TempAllocator == nullptr || !m_TempAllocator->TryDeallocate(pointer))
            Deallocate(pointer, kMemTempOverflow);
        return;
    }

    // A block its temporary label's allocator does not own is searched for.
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator == nullptr || !allocator->TryDeallocate(pointer))
        Deallocate(pointer);
}

void MemoryManager::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    SampleScope sample(gNativeDeallocSlowMarker, profiler_get_memory_record_mode() >= 2 && profiler_get_memory_record_mode() <= 3
        && (gNativeDeallocSlowMarker.IsListened() || profiler_is_enabled()));

    BaseAllocator* owner = GetAllocatorContainingPtr(pointer);
    if (owner == nullptr)
    {
        MemoryLock token(GetAllocator(kMemDefault));
        ReportUnownedPointer(pointer);
        return;
    }
    MemoryLock token(owner);
    // No label is known, so no label counter changes.
    if (owner != m_FallbackAllocator && MemoryProfiler::s_MemoryProfiler != nullptr)
    {
        const size_t size = owner->GetRequestedPtrSize(pointer);
        MemoryProfiler::s_MemoryProfiler->UnregisterAllocation(owner->GetProfilerHeader(pointer), size, kMemDefault);
        if (m_LogAllocations.load(std::memory_order_acquire) && !tLoggingAllocation)
        {
            tLoggingAllocation = true;
            const size_t total = GetTotalAllocatedMemory();
            printf_console("Deallocate (0x%p): -%11zu\tTotal: %.2fMB (%zu)\n", pointer, size, double(float(total) / 1048576.0f), total);
            tLoggingAllocation = false;
        }
    }
    owner->Deallocate(pointer);
}

void MemoryManager::ReportUnownedPointer(const void* pointer)
{
    // Never handed to the system: whatever it is, the memory manager did not
    // give it out, and freeing it could corrupt a heap it does not know.
    // A large block freed before has gone back to the system: the sanitizer
    // build reports that second free here.
    AllocatorPoisoning::CheckNotFreed(pointer);
    char message[128];
    snprintf(message, sizeof(message), "Could not free memory at %p: no allocator of the memory manager owns it.", pointer);
    DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
}

BaseAllocator* MemoryManager::GetCustomAllocatorLocked(int slot) const
{
    const uintptr_t value = m_CustomAllocators[slot];
    return IsCustomSlotUsed(value) ? reinterpret_cast<BaseAllocator*>(value) : nullptr;
}

BaseAllocator* MemoryManager::GetAllocator(const MemLabelId& label)
{
    const MemLabelIdentifier identifier = label.identifier;
    if (identifier >= 0 && identifier < kMemLabelCount)
        return m_IsDebugAllocatorActive ? m_Allocators[0] : m_Labels[identifier].allocator;
    const int slot = identifier - kFirstCustomMemLabel;
    if (identifier < kFirstCustomMemLabel || slot >= kMaxCustomAllocators)
        return nullptr;
    Mutex::AutoLock lock(m_CustomMutex);
    return GetCustomAllocatorLocked(slot);
}

MemLabelId MemoryManager::AddCustomAllocator(BaseAllocator* allocator)
{
    int slot = kMaxCustomAllocators;
    {
        Mutex::AutoLock lock(m_CustomMutex);
        if (m_NextFreeCustomAllocatorIndex < kMaxCustomAllocators)
        {
            slot = m_NextFreeCustomAllocatorIndex;
            m_NextFreeCustomAllocatorIndex = int(m_CustomAllocators[slot]);
            m_CustomAllocators[slot] = reinterpret_cast<uintptr_t>(allocator);
            ++m_NumCustomAllocators;
        }
    }
    if (slot == kMaxCustomAllocators)
    {
        char message[128];
        snprintf(message, sizeof(message), "Could not register the custom allocator: all %d custom allocator slots are in use.", kMaxCustomAllocators);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }
    return MemLabelId(kFirstCustomMemLabel + slot, AllocationRootWithSalt::kNoRoot);
}

BaseAllocator* MemoryManager::RemoveCustomAllocator(const MemLabelId& label)
{
    const int slot = label.identifier - kFirstCustomMemLabel;
    if (label.identifier < kFirstCustomMemLabel || slot >= kMaxCustomAllocators)
        return nullptr;
    Mutex::AutoLock lock(m_CustomMutex);
    BaseAllocator* allocator = GetCustomAllocatorLocked(slot);
    if (allocator == nullptr)
        return nullptr;
    m_CustomAllocators[slot] = uintptr_t(m_NextFreeCustomAllocatorIndex);
    m_NextFreeCustomAllocatorIndex = slot;
    --m_NumCustomAllocators;
    return allocator;
}

int MemoryManager::GetAllocatorCount()
{
    Mutex::AutoLock lock(m_CustomMutex);
    return m_NumAllocators + m_NumCustomAllocators;
}

BaseAllocator* MemoryManager::GetAllocatorAtIndex(int index)
{
    if (index < 0)
        return nullptr;
    if (index < m_NumAllocators)
        return m_Allocators[index];
    const int slot = index - m_NumAllocators;
    if (slot >= kMaxCustomAllocators)
        return nullptr;
    Mutex::AutoLock lock(m_CustomMutex);
    return GetCustomAllocatorLocked(slot);
}

BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* pointer)
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(pointer))
            return m_Allocators[i];
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    {
        Mutex::AutoLock lock(m_CustomMutex);
        for (int slot = 0; slot < kMaxCustomAllocators; ++slot)
        {
            BaseAllocator* allocator = GetCustomAllocatorLocked(slot);
            if (allocator != nullptr && allocator->Contains(pointer))
                return allocator;
        }
    }
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(pointer))
        return m_TempAllocator;
    return nullptr;
}

const char* MemoryManager::GetMemcatName(const MemLabelId& label)
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return "Custom";
    return kMemLabelNames[label.identifier];
}

MemLabelId MemoryManager::GetCorrespondingThreadLabel(const MemLabelId& label) const
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return label;
    const MemLabelIdentifier threadLabel = m_Labels[label.identifier].correspondingThreadLabel;
    return threadLabel != 0 ? MemLabelId(threadLabel, label.m_RootReference) : label;
}

size_t MemoryManager::GetAllocatedMemory(const MemLabelId& label) const
{
    if (label.identifier == kMemTempAllocId)
        return m_TempAllocator != nullptr ? m_TempAllocator->GetAllocatedMemorySize() : 0;
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return 0;
    uint64_t total = 0;
    for (const LabelStatisticsSlot& slot : s_LabelStatistics)
        total += slot.labels[label.identifier].allocatedMemory.load(std::memory_order_relaxed);
    return size_t(total);
}

size_t MemoryManager::GetAllocationCount(const MemLabelId& label) const
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return 0;
    uint64_t total = 0;
    for (const LabelStatisticsSlot& slot : s_LabelStatistics)
        total += slot.labels[label.identifier].numAllocations.load(std::memory_order_relaxed);
    return size_t(total);
}

size_t MemoryManager::GetLargestAllocation(const MemLabelId& label) const
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount)
        return 0;
    uint64_t largest = 0;
    for (const LabelStatisticsSlot& slot : s_LabelStatistics)
    {
        const uint64_t value = slot.labels[label.identifier].largestAllocation.load(std::memory_order_relaxed);
        largest = value > largest ? value : largest;
    }
    return size_t(largest);
}

template<typename Visitor>
void MemoryManager::ForEachAllocator(Visitor&& visit)
{
    visit(*m_FallbackAllocator);
    if (m_BucketAllocator != nullptr)
        visit(*m_BucketAllocator);
    for (int i = 0; i < m_NumAllocators; ++i)
        visit(*m_Allocators[i]);
    Mutex::AutoLock lock(m_CustomMutex);
    for (int slot = 0; slot < kMaxCustomAllocators; ++slot)
        if (BaseAllocator* allocator = GetCustomAllocatorLocked(slot))
            visit(*allocator);
}

size_t MemoryManager::GetTotalAllocatedMemory()
{
    size_t total = 0;
    ForEachAllocator([&](BaseAllocator& allocator) { total += allocator.GetAllocatedMemorySize(); });
    return total;
}

size_t MemoryManager::GetTotalReservedMemory()
{
    size_t total = 0;
    ForEachAllocator([&](BaseAllocator& allocator) { total += allocator.GetReservedMemorySize(); });
    return total;
}

void* MemoryManager::LowLevelAllocate(size_t size)
{
    // More than the address space can hold is refused here, so the system
    // (or a sanitizer's) allocator is never asked for it.
    if (size > kMaxSystemBlockSize)
        return nullptr;
    void* pointer = nullptr;
    if (posix_memalign(&pointer, 16, size != 0 ? size : 1) != 0)
        return nullptr;
    return pointer;
}

void* MemoryManager::LowLevelCAllocate(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
    {
        DebugStringToFile("Overflow in memory allocator.", __FILE__, __LINE__, -1, kError | kFatal);
        return nullptr;
    }
    void* pointer = LowLevelAllocate(count * size);
    if (pointer != nullptr)
        memset(pointer, 0, count * size);
    return pointer;
}

void* MemoryManager::LowLevelReallocate(void* pointer, size_t size, size_t oldSize)
{
    void* result = realloc(pointer, size);
    if (result == nullptr || (reinterpret_cast<uintptr_t>(result) & 15) == 0)
        return result;
    // The system kept less than 16-byte alignment: move once more.
    void* aligned = LowLevelAllocate(size);
    if (aligned == nullptr)
        return result; // the contents matter more than the alignment here
    memcpy(aligned, result, oldSize < size ? oldSize : size);
    free(result);
    return aligned;
}

void MemoryManager::LowLevelFree(void* pointer, size_t size)
{
    (void)size;
    if (pointer != nullptr)
        free(pointer);
}

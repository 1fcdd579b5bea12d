#pragma once
// The memory manager: one per process, built on the first allocation and never
// destroyed. It routes every request by its label: temporary labels to the
// calling thread's stack allocator, regular labels to the allocator bound to
// them, labels from 156 on to custom allocators. Until the allocators are set
// up (and again after the main thread's clean-up) a fallback heap serves all.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class StackAllocator;
class BaseAllocator;
template<class LLAllocator> class DynamicHeapAllocator;
template<class UnderlyingAllocator> class TLSAllocator;
struct LowLevelAllocator;

class MemoryManager
{
public:
    // What allocation-log callbacks are told about one allocation.
    struct AllocationLogDetails
    {
        void* ptr;
        size_t size;
        size_t align; // as the caller passed it
        MemLabelId label;
        const char* function; // "Allocate" or "Reallocate"
        const char* file;
        int line;
    };
    typedef CallbackArrayVoid<const AllocationLogDetails&> AllocationLogCallbacks;
    // (pointer, size, operation name)
    typedef CallbackArrayVoid<void*, size_t, const char*> DeallocationLogCallbacks;

    // The token every non-temporary operation holds on the allocator it uses,
    // so that a memory snapshot can stop all allocator activity.
    class MemoryLock
    {
    public:
        typedef void (*BlockedOperationCallback)(BaseAllocator* allocator);

        explicit MemoryLock(BaseAllocator* allocator);
        ~MemoryLock();

        // Waits until no operation holds a token and keeps new ones out;
        // returns with the lock held.
        static void LockAllOperations(BlockedOperationCallback callback);
        static void UnlockAllOperations();
        static bool IsLock();

        MemoryLock(const MemoryLock&) = delete;
        MemoryLock& operator=(const MemoryLock&) = delete;
    };

    // Builds the fallback heap in the pre-allocated block; inactive until the
    // allocators are set up.
    MemoryManager();

    // alignment is a power of two; the effective alignment is never below 16.
    void* Allocate(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options = kAllocateOptionNone,
        const char* file = nullptr, int line = 0);
    void* Reallocate(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options = kAllocateOptionNone,
        const char* file = nullptr, int line = 0);
    void Deallocate(void* pointer, const MemLabelId& label);
    // For a pointer whose label is unknown: the owner is searched for.
    void Deallocate(void* pointer);

    BaseAllocator* GetAllocator(const MemLabelId& label);
    // Returns the new label (156 + slot), or an identifier past the custom
    // range that no allocator serves when every slot is taken.
    MemLabelId AddCustomAllocator(BaseAllocator* allocator);
    BaseAllocator* RemoveCustomAllocator(const MemLabelId& label);

    int GetAllocatorCount();
    BaseAllocator* GetAllocatorAtIndex(int index);
    BaseAllocator* GetAllocatorContainingPtr(const void* pointer);

    static const char* GetMemcatName(const MemLabelId& label);
    MemLabelId GetCorrespondingThreadLabel(const MemLabelId& label) const;

    // Every engine thread calls these as it starts and ends. The main
    // thread's first call brings the manager up (the temporary allocator
    // with the main thread's stack); its clean-up tears every allocator down
    // and hands routing back to the fallback heap. Other threads get a stack
    // allocator of their own once the main thread is set up.
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();

    // Run-time initialisation on the main thread: the default set-up, unless
    // it has run already. StaticDestroy does nothing: the manager stays.
    static void StaticInitialize();
    static void StaticDestroy() {}

    // Each fixed allocator's frame maintenance, in creation order; on the
    // main thread, once per frame.
    void FrameMaintenance(bool cleanup);
    // Main thread, at clean-up: the frees still queued for the main thread
    // are done and the queues themselves freed (made again on later use).
    void ReleaseMainThreadFreeQueues();
    // The calling thread's stack allocator only (threads that run no frames).
    void ThreadTempAllocFrameMaintenance();
    // Block size of the calling thread's stack allocator, 0 without one.
    size_t GetTempAllocatorSize();
    // Asks for a block of at least 1 MiB; false when the thread has no stack allocator.
    bool SetTempAllocatorRequestedSize(size_t size);

    // kMemTempAlloc: what every thread's stack holds. Other fixed labels: the
    // per-label counters (always 0 for the other temporary labels).
    size_t GetAllocatedMemory(const MemLabelId& label) const;
    size_t GetAllocationCount(const MemLabelId& label) const;
    size_t GetLargestAllocation(const MemLabelId& label) const;

    size_t GetTotalAllocatedMemory();
    size_t GetTotalReservedMemory();
    size_t GetTotalUnusedReservedMemory() { return GetTotalReservedMemory() - GetTotalAllocatedMemory(); }

    // Allocation logging: the callbacks run for regular allocations of at
    // least minimumSize bytes, and for temporary ones when logTemporary.
    void StartLoggingAllocations(size_t minimumSize, bool logTemporary);
    void StopLoggingAllocations();
    bool ShouldLogAllocation(size_t size, bool temporary) const;
    AllocationLogCallbacks& GetAllocationLogCallbacks() { return m_AllocationLogCallbacks; }
    DeallocationLogCallbacks& GetDeallocationLogCallbacks() { return m_DeallocationLogCallbacks; }
    // Registered at construction; one console line per call.
    static void LogAllocationToConsole(const AllocationLogDetails& details);
    static void LogDeallocationToConsole(void* pointer, size_t size, const char* operationName);

    // Bytes of graphics memory registered with register_external_gfx_allocation
    // and not yet given back; updated under the register's lock.
    static std::atomic<uint64_t> m_RegisteredGfxDriverMemory;

    // Reports that a request could not be met; the record is fatal.
    void OutOfMemoryError(size_t size, size_t alignment, const MemLabelId& label, int line, const char* file);

    // System memory, 16-byte aligned, counted nowhere.
    static void* LowLevelAllocate(size_t size);
    static void* LowLevelCAllocate(size_t count, size_t size);
    static void* LowLevelReallocate(void* pointer, size_t size, size_t oldSize);
    static void LowLevelFree(void* pointer, size_t size);

    // While disallowed, every allocation or growth on the calling thread is
    // reported as an error (the block is still handed out): code that runs
    // while another runtime has stopped its world must not allocate. Calls
    // do not nest; Reallow clears the thread's flag.
    static void DisallowAllocationsOnThisThread();
    static void ReallowAllocationsOnThisThread();
    static bool AreAllocationsAllowedOnThisThread();

    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

private:
    friend struct MemoryManagerTestAccess;

    static const int kMaxFixedAllocators = 16;

    struct LabelInfo
    {
        BaseAllocator* allocator;
        MemLabelIdentifier correspondingThreadLabel; // 0 = none
    };

    // One thread slot's share of a label's counters. The totals are the sums
    // over the slots (each share wraps: a thread may free what another
    // allocated), the largest allocation the largest of the slots' (never
    // lowered).
    struct LabelCounters
    {
        std::atomic<uint64_t> allocatedMemory; // requested bytes of live registered blocks
        std::atomic<uint64_t> numAllocations;
        std::atomic<uint64_t> largestAllocation;
    };
    // Every label's share of one slot; slots on cache lines of their own.
    struct alignas(64) LabelStatisticsSlot
    {
        LabelCounters labels[kMemLabelCount];
    };

    void InitializeMainThreadAllocators();
    void InitializeDefaultAllocators();
    bool InitializeDebugAllocator();
    int AddFixedAllocator(BaseAllocator* allocator, BaseAllocator* mainHeap = nullptr, BaseAllocator* threadHeap = nullptr);
    void BindLabel(MemLabelIdentifier identifier, BaseAllocator* allocator, MemLabelIdentifier threadLabel = 0);
    bool ProfilesMemory(MemLabelIdentifier identifier) const;
    // Everything Allocate and Deallocate do but the temporary label's
    // common case, which they handle in line.
    void* AllocateRouted(size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options, const char* file, int line);
    void DeallocateRouted(void* pointer, const MemLabelId& label);
    void RegisterAllocation(BaseAllocator* allocator, void* pointer, size_t alignment, const MemLabelId& label, const char* operationName,
        const char* file, int line);
    void RegisterDeallocation(BaseAllocator* allocator, void* pointer, const MemLabelId& label, const char* operationName);
    void LogTemporaryAllocation(void* pointer, size_t size, size_t alignment, const MemLabelId& label, const char* file, int line);
    void* ReallocateInAllocator(BaseAllocator* allocator, void* pointer, size_t size, size_t alignment, const MemLabelId& label,
        AllocateOptions options, const char* file, int line);
    void* ReallocateElsewhere(void* pointer, size_t size, size_t alignment, const MemLabelId& label, AllocateOptions options,
        const char* file, int line);
    void ReportUnownedPointer(const void* pointer);
    BaseAllocator* GetCustomAllocatorLocked(int slot) const;
    // Fallback heap, bucket allocator, fixed allocators, then custom slots.
    template<typename Visitor>
    void ForEachAllocator(Visitor&& visit);

    // Routing of the fixed labels; written only during single-threaded
    // set-up and shutdown, so reads take no lock.
    LabelInfo m_Labels[kMemLabelCount];
    // The label counters, one share per thread slot as the allocators keep
    // theirs (static storage: too large for the pre-allocated block the
    // manager lives in).
    static const int kLabelStatisticsSlots = 8;
    static LabelStatisticsSlot s_LabelStatistics[kLabelStatisticsSlots];

    // Fixed allocators in creation order, and for each the two heaps it was
    // built from (null where it was not built from a pair).
    BaseAllocator* m_Allocators[kMaxFixedAllocators];
    BaseAllocator* m_MainAllocators[kMaxFixedAllocators];
    BaseAllocator* m_ThreadAllocators[kMaxFixedAllocators];
    int m_NumAllocators;

    BaseAllocator* m_BucketAllocator;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator;
    TLSAllocator<StackAllocator>* m_TempAllocator; // routes to each thread's stack allocator

    // A free slot holds the number of the next free slot (kMaxCustomAllocators
    // = none), a used slot the allocator. Guarded by the mutex.
    uintptr_t m_CustomAllocators[kMaxCustomAllocators];
    int m_NextFreeCustomAllocatorIndex;
    int m_NumCustomAllocators;
    mutable Mutex m_CustomMutex;

    bool m_IsActive;
    bool m_IsInitializedMainThread;
    bool m_IsDebugAllocatorActive;

    std::atomic<bool> m_LogAllocations;
    std::atomic<bool> m_LogTemporaryAllocations;
    std::atomic<size_t> m_LogMinimumSize;
    AllocationLogCallbacks m_AllocationLogCallbacks;
    DeallocationLogCallbacks m_DeallocationLogCallbacks;
};

MemoryManager& GetMemoryManager();

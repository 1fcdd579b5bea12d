#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OzmarDefaultAllocator.h"
#include "Runtime/Allocator/DebugAllocator.h"
#include "Runtime/Allocator/DualThreadAllocator.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include <string>
#include <thread>
#include <vector>

// Lets a test route through the allocators although the default set-up has
// not run: every fixed label is still bound to the fallback heap, custom
// labels reach their allocators. Single-threaded tests only.
struct MemoryManagerTestAccess
{
    static bool HasBucketAllocator() { return GetMemoryManager().m_BucketAllocator != nullptr; }

    class ActiveScope
    {
    public:
        ActiveScope() : m_Manager(GetMemoryManager()), m_WasActive(m_Manager.m_IsActive) { m_Manager.m_IsActive = true; }
        ~ActiveScope() { m_Manager.m_IsActive = m_WasActive; }

    private:
        MemoryManager& m_Manager;
        bool m_WasActive;
    };
};

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> Heap;
    typedef DualThreadAllocator<Heap> HeapPair;

    using AllocatorTestSupport::CustomLabelScope;
    using AllocatorTestSupport::NullAllocator;

    bool IsAligned(const void* pointer, size_t alignment)
    {
        return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    }

    bool ContainsText(const std::string& text, const char* part)
    {
        return text.find(part) != std::string::npos;
    }

    size_t RequestedSize(const void* pointer)
    {
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(pointer);
        return owner != nullptr ? owner->GetRequestedPtrSize(pointer) : 0;
    }

    struct LabelCounters
    {
        size_t allocated;
        size_t count;
        size_t largest;
    };

    LabelCounters ReadCounters(const MemLabelId& label)
    {
        const MemoryManager& manager = GetMemoryManager();
        return LabelCounters{ manager.GetAllocatedMemory(label), manager.GetAllocationCount(label), manager.GetLargestAllocation(label) };
    }

    // Kept out of the compiler's sight so that it does not warn about the size.
    volatile size_t kNearTopOfAddressSpace = SIZE_MAX - 1000;
}

UNIT_TEST_SUITE(MemoryManagerRouting)
{
    TEST(Alignment_FromOneTo256_IsNeverBelow16)
    {
        for (size_t alignment = 1; alignment <= 256; ++alignment)
        {
            void* pointer = malloc_internal(24, alignment, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
            CHECK(IsAligned(pointer, 16));
            if ((alignment & (alignment - 1)) == 0)
                CHECK(IsAligned(pointer, alignment));
            free_alloc_internal(pointer, kMemTest);
        }
    }

    TEST(OperatorNew_OfZeroBytes_GivesDistinctBlocks)
    {
        void* first = operator new(0);
        void* second = operator new(0);
        void* nothrow = operator new(0, std::nothrow);
        CHECK(first != second);
        CHECK_EQUAL(size_t(4), RequestedSize(first));
        CHECK_EQUAL(size_t(1), RequestedSize(nothrow));
        operator delete(first);
        operator delete(second);
        operator delete(nothrow, std::nothrow);
    }

    TEST(NothrowNew_OfAnImpossibleSize_ReturnsNull)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Overflow in memory allocator.");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Overflow in memory allocator.");
        CHECK_NULL(operator new(kNearTopOfAddressSpace, std::nothrow));
        CHECK_NULL(operator new[](kNearTopOfAddressSpace, std::nothrow));
    }

    TEST(SizeNearTopOfAddressSpace_WithReturnNull_WarnsAndGivesNull)
    {
        void* block = malloc_internal(16, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        // The manager refuses malloc, realloc and the aligned malloc; the
        // entry refuses the overflowing calloc itself.
        for (int i = 0; i < 3; ++i)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Overflow in memory allocator.\n \n(Filename: ./Runtime/Allocator/MemoryManager.cpp Line: ");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Overflow in memory allocator.\n \n(Filename: ./Runtime/Allocator/MemoryMacros.cpp Line: ");
        CHECK_NULL(malloc_internal(kNearTopOfAddressSpace, 16, kMemTest, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        CHECK_NULL(realloc_internal(block, kNearTopOfAddressSpace, 16, kMemTest, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        CHECK_NULL(calloc_internal(SIZE_MAX / 8, 16, 16, kMemTest, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        // A size that the alignment pushes over the top.
        CHECK_NULL(malloc_internal(SIZE_MAX - 69000, 4096, kMemTest, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        // The old block survives the refused reallocation.
        CHECK_EQUAL(size_t(16), RequestedSize(block));
        free_alloc_internal(block, kMemTest);
    }

    TEST(HugeRequestBelowTheOverflowLimit_WithReturnNull_GivesNull)
    {
        // Passes the overflow test, but no system can hold it: the heap probes
        // for a large block and gives up, on the console.
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        CHECK_NULL(malloc_internal(SIZE_MAX - 70000, 4096, kMemTest, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        CHECK(ContainsText(console.GetText(), "DynamicHeapAllocator out of memory - Could not get memory for large allocation"));
    }

    void MallocNearTop(void*) { malloc_internal(kNearTopOfAddressSpace, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__); }
    void ReallocNearTop(void*)
    {
        void* block = malloc_internal(16, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        realloc_internal(block, kNearTopOfAddressSpace, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
    }
    void CallocOverflowing(void*) { calloc_internal(SIZE_MAX / 8, 16, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__); }
    void NewNearTop(void*) { operator delete(operator new(kNearTopOfAddressSpace)); }

    TEST(SizeNearTopOfAddressSpace_WithoutReturnNull_IsFatal)
    {
        void (*const requests[])(void*) = { MallocNearTop, ReallocNearTop, CallocOverflowing, NewNearTop };
        // The children's console is read back, so their log text must reach it.
        EnableFullLogOutputForCurrentTest();
        for (void (*request)(void*) : requests)
        {
            const ChildProcessResult child = RunInChildProcess(request, nullptr);
            CHECK(child.signaled);
            CHECK_EQUAL(SIGTRAP, child.signalNumber);
            CHECK(ContainsText(child.output, "Overflow in memory allocator.\n \n(Filename: ./Runtime/Allocator/"));
        }
    }

    TEST(LabelCounters_ReturnToWhereTheyStarted)
    {
        const LabelCounters before = ReadCounters(kMemTest);
        void* small = malloc_internal(100, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        void* large = malloc_internal(3000, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        LabelCounters during = ReadCounters(kMemTest);
        CHECK_EQUAL(before.allocated + 3100, during.allocated);
        CHECK_EQUAL(before.count + 2, during.count);
        CHECK(during.largest >= 3000);

        small = realloc_internal(small, 5000, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        during = ReadCounters(kMemTest);
        CHECK_EQUAL(before.allocated + 8000, during.allocated);
        CHECK_EQUAL(before.count + 2, during.count);
        CHECK(during.largest >= 5000);

        free_alloc_internal(small, kMemTest);
        free_alloc_internal(large, kMemTest);
        const LabelCounters after = ReadCounters(kMemTest);
        CHECK_EQUAL(before.allocated, after.allocated);
        CHECK_EQUAL(before.count, after.count);
        CHECK(after.largest >= 5000);
    }

    TEST(TemporaryLabels_AreNeverCounted)
    {
        const LabelCounters before = ReadCounters(kMemTempAlloc);
        void* block = malloc_internal(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_EQUAL(before.count, ReadCounters(kMemTempAlloc).count);
        free_alloc_internal(block, kMemTempAlloc);
        CHECK_EQUAL(size_t(0), ReadCounters(kMemTempAlloc).allocated);
    }

    TEST(ZeroBytes_LeaveTheTotalUnchanged)
    {
        const size_t before = GetMemoryManager().GetTotalAllocatedMemory();
        void* block = malloc_internal(0, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_NOT_NULL(block);
        free_alloc_internal(block, kMemTest);
        CHECK_EQUAL(before, GetMemoryManager().GetTotalAllocatedMemory());
    }

    TEST(Reallocate_OfNullAllocates_AndToZeroFrees)
    {
        const LabelCounters before = ReadCounters(kMemTest);
        void* block = realloc_internal(nullptr, 64, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_NOT_NULL(block);
        CHECK_EQUAL(before.count + 1, ReadCounters(kMemTest).count);
        CHECK_NULL(realloc_internal(block, 0, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
        CHECK_EQUAL(before.count, ReadCounters(kMemTest).count);
    }

    TEST(Free_UnderAnotherLabel_IsFreedByItsOwner)
    {
        // A free without the right label leaves the allocating label's
        // counters as they were: a custom label has none to leave behind.
        Heap heap(65536, 0, true, nullptr, "Custom test heap");
        CustomLabelScope custom(heap);
        void* block = malloc_internal(200, 16, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__);
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(block);
        CHECK_EQUAL(static_cast<BaseAllocator*>(&heap), owner);
        const uint32_t liveBlocks = heap.GetNumberOfAllocations();
        free_alloc_internal(block, kMemTempJobAlloc);
        CHECK_EQUAL(liveBlocks - 1, heap.GetNumberOfAllocations());
    }

    void FreeUnownedPointers()
    {
        void* system = malloc(64);
        memset(system, 0x42, 64);
        for (int i = 0; i < 3; ++i)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "no allocator of the memory manager owns it.");
        free_alloc_internal(system, kMemDefault);
        free_alloc_internal(system, kMemTempAlloc);
        void* volatile hidden = system;
        operator delete(hidden);
        // Still ours to use and to give back: it was left alone every time.
        CHECK_EQUAL(0x42, int(static_cast<unsigned char*>(system)[63]));
        free(system);
    }

    TEST(Free_OfAPointerNoAllocatorOwns_IsReportedAndLeftAlone)
    {
        FreeUnownedPointers();
        MemoryManagerTestAccess::ActiveScope active;
        FreeUnownedPointers();
    }

    TEST(CustomAllocators_TakeFreeSlotsAndGiveThemBack)
    {
        MemoryManager& manager = GetMemoryManager();
        Heap first(65536, 0, true, nullptr, "Custom test heap 1");
        Heap second(65536, 0, true, nullptr, "Custom test heap 2");
        const int count = manager.GetAllocatorCount();

        const MemLabelId a = manager.AddCustomAllocator(&first);
        const MemLabelId b = manager.AddCustomAllocator(&second);
        CHECK(a.identifier >= kFirstCustomMemLabel && a.identifier < kFirstCustomMemLabel + kMaxCustomAllocators);
        CHECK(b.identifier != a.identifier);
        CHECK_EQUAL(static_cast<BaseAllocator*>(&first), manager.GetAllocator(a));
        CHECK_EQUAL(static_cast<BaseAllocator*>(&second), manager.GetAllocator(b));
        CHECK_EQUAL(count + 2, manager.GetAllocatorCount());
        CHECK_EQUAL(std::string("Custom"), std::string(MemoryManager::GetMemcatName(a)));

        CHECK_EQUAL(static_cast<BaseAllocator*>(&first), manager.RemoveCustomAllocator(a));
        CHECK_NULL(manager.GetAllocator(a));
        CHECK_NULL(manager.RemoveCustomAllocator(a));
        // The freed slot is the next one taken.
        const MemLabelId again = manager.AddCustomAllocator(&first);
        CHECK_EQUAL(a.identifier, again.identifier);
        manager.RemoveCustomAllocator(again);
        manager.RemoveCustomAllocator(b);
        CHECK_EQUAL(count, manager.GetAllocatorCount());
    }

    TEST(CustomAllocators_PastTheLastSlot_AreRefused)
    {
        MemoryManager& manager = GetMemoryManager();
        Heap heap(65536, 0, true, nullptr, "Custom test heap");
        std::vector<MemLabelId> labels;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Could not register the custom allocator: all 512 custom allocator slots are in use.");
        for (;;)
        {
            const MemLabelId label = manager.AddCustomAllocator(&heap);
            if (label.identifier >= kFirstCustomMemLabel + kMaxCustomAllocators)
            {
                CHECK_NULL(manager.GetAllocator(label));
                CHECK_NULL(manager.RemoveCustomAllocator(label));
                break;
            }
            labels.push_back(label);
        }
        CHECK(labels.size() <= size_t(kMaxCustomAllocators));
        for (const MemLabelId& label : labels)
            CHECK_EQUAL(static_cast<BaseAllocator*>(&heap), manager.RemoveCustomAllocator(label));
    }

    TEST(LabelNames_ComeFromTheFixedTable)
    {
        struct Case
        {
            MemLabelIdentifier identifier;
            const char* name;
        };
        const Case cases[] = {
            { 0, "TempLabels" }, { 1, "TempAlloc" }, { 10, "Default" }, { 13, "NewDelete" }, { 115, "Test" },
            { 155, "CachingManager" }, { 156, "Custom" }, { 667, "Custom" },
        };
        for (const Case& testCase : cases)
            CHECK_EQUAL(std::string(testCase.name), std::string(MemoryManager::GetMemcatName(MemLabelId(testCase.identifier, AllocationRootWithSalt::kNoRoot))));
    }

    TEST(Routed_CustomLabel_ServesEveryAlignmentFromItsAllocator)
    {
        Heap heap(1024 * 1024, 0, true, nullptr, "Custom test heap");
        CustomLabelScope custom(heap);
        MemoryManagerTestAccess::ActiveScope active;
        std::vector<void*> blocks;
        for (size_t alignment = 2; alignment <= 256; alignment *= 2)
        {
            unsigned char* block = static_cast<unsigned char*>(malloc_internal(100, alignment, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__));
            CHECK(heap.Contains(block));
            CHECK(IsAligned(block, alignment));
            memset(block, int(alignment), 100);
            block = static_cast<unsigned char*>(realloc_internal(block, 5000, alignment, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__));
            CHECK(heap.Contains(block));
            CHECK(IsAligned(block, alignment));
            CHECK_EQUAL(int(alignment & 0xFF), int(block[99]));
            blocks.push_back(block);
        }
        for (void* block : blocks)
            free_alloc_internal(block, custom.Label());
        CHECK_EQUAL(size_t(0), heap.GetAllocatedMemorySize());
    }

    TEST(Routed_BlockOfAnotherLabel_MovesToTheReallocatingLabel)
    {
        Heap heap(1024 * 1024, 0, true, nullptr, "Custom test heap");
        CustomLabelScope custom(heap);
        // The block moves from a label without counters: its free after the
        // move names no label, so a counted one would stay charged.
        Heap origin(65536, 0, true, nullptr, "Custom origin heap");
        CustomLabelScope from(origin);
        MemoryManagerTestAccess::ActiveScope active;
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(300, 16, from.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        memset(block, 0x6B, 300);
        unsigned char* moved = static_cast<unsigned char*>(realloc_internal(block, 400, 16, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        CHECK(heap.Contains(moved));
        CHECK_EQUAL(0x6B, int(moved[299]));
        CHECK_EQUAL(1u, heap.GetNumberOfAllocations());
        CHECK_EQUAL(0u, origin.GetNumberOfAllocations());
        free_alloc_internal(moved, custom.Label());
    }

    TEST(Routed_TemporaryRequests_BeyondTheStack_AreServedAndFreed)
    {
        MemoryManagerTestAccess::ActiveScope active;
        void* blocks[256];
        const size_t before = GetMemoryManager().GetTotalAllocatedMemory();
        for (void*& block : blocks)
        {
            block = malloc_internal(16 * 1024, 32, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            CHECK(IsAligned(block, 32));
        }
        CHECK(GetMemoryManager().GetTotalAllocatedMemory() >= before + 256 * 16 * 1024);
        for (void* block : blocks)
            free_alloc_internal(block, kMemTempAlloc);
        CHECK_EQUAL(before, GetMemoryManager().GetTotalAllocatedMemory());
    }

    TEST(Routed_ReturnNull_WhenTheAllocatorHasNoMemory)
    {
        NullAllocator empty;
        CustomLabelScope custom(empty);
        Heap heap(65536, 0, true, nullptr, "Custom test heap");
        CustomLabelScope served(heap);
        MemoryManagerTestAccess::ActiveScope active;
        CHECK_NULL(malloc_internal(64, 16, custom.Label(), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));

        // A refused reallocation leaves the old block valid where it was.
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(64, 16, served.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        memset(block, 0x17, 64);
        CHECK_NULL(realloc_internal(block, 64, 16, custom.Label(), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        CHECK(heap.Contains(block));
        CHECK_EQUAL(0x17, int(block[63]));
        free_alloc_internal(block, served.Label());
    }

    void AllocateFromEmptyAllocator(void*)
    {
        NullAllocator empty;
        const MemLabelId label = GetMemoryManager().AddCustomAllocator(&empty);
        MemoryManagerTestAccess::ActiveScope active;
        malloc_internal(64, 16, label, kAllocateOptionNone, "./Runtime/Allocator/SomeCaller.cpp", 123);
    }

    TEST(OutOfMemory_IsReportedAsFatal_WithTheAllocatorOverview)
    {
        // The child's console is read back, so its log text must reach it.
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult child = RunInChildProcess(AllocateFromEmptyAllocator, nullptr);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK(ContainsText(child.output,
            "Could not allocate memory: System out of memory!\nTrying to allocate: 64B with 16 alignment. MemoryLabel: Custom\n"
            "Allocation happened at: Line:123 in ./Runtime/Allocator/SomeCaller.cpp\nMemory overview\n\n"));
        CHECK(ContainsText(child.output, "[ Null test allocator ] used: 0B | peak: 0B | reserved: 0B \n"));
    }
}

UNIT_TEST_SUITE(MemoryManagerThreads)
{
    TEST(EightThreads_MixedSizes_LeaveTheLabelCountersWhereTheyStarted)
    {
        const MemLabelId labels[] = { kMemTest, kMemString, kMemDynamicArray };
        LabelCounters before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = ReadCounters(labels[i]);
        const size_t totalBefore = GetMemoryManager().GetTotalAllocatedMemory();

        {
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < 8; ++t)
        {
            threads.emplace_back([&labels, t] {
                struct Live
                {
                    void* pointer;
                    int label;
                };
                uint32_t random = 88172645u * (t + 1);
                std::vector<Live> live;
                live.reserve(64);
                for (int step = 0; step < 5000; ++step)
                {
                    random ^= random << 13;
                    random ^= random >> 17;
                    random ^= random << 5;
                    const int label = int(random % 3);
                    const size_t size = (random & 0xF00) == 0xF00 ? 300000 + random % 100000 : 1 + (random >> 12) % 2048;
                    const unsigned action = (random >> 4) % 8;
                    if (live.size() < 64 && action < 4)
                    {
                        live.push_back(Live{ malloc_internal(size, size_t(1) << (random % 7), labels[label], kAllocateOptionNone, __FILE__, __LINE__), label });
                    }
                    else if (!live.empty() && action < 6)
                    {
                        Live& entry = live[random % live.size()];
                        entry.pointer = realloc_internal(entry.pointer, size, 16, labels[entry.label], kAllocateOptionNone, __FILE__, __LINE__);
                    }
                    else if (!live.empty() && action < 7)
                    {
                        const size_t index = random % live.size();
                        free_alloc_internal(live[index].pointer, labels[live[index].label]);
                        live[index] = live.back();
                        live.pop_back();
                    }
                    else
                    {
                        // The ordinary global allocation shares the heap.
                        delete[] new char[1 + size % 512];
                    }
                }
                for (const Live& entry : live)
                    free_alloc_internal(entry.pointer, labels[entry.label]);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        }

        for (int i = 0; i < 3; ++i)
        {
            const LabelCounters after = ReadCounters(labels[i]);
            CHECK_EQUAL(before[i].allocated, after.allocated);
            CHECK_EQUAL(before[i].count, after.count);
        }
        CHECK_EQUAL(totalBefore, GetMemoryManager().GetTotalAllocatedMemory());
        void* probe = malloc_internal(16, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK(GetMemoryManager().GetAllocatorContainingPtr(probe)->CheckIntegrity());
        free_alloc_internal(probe, kMemTest);
    }

    // More threads than the counters have slots, each block freed by a
    // thread other than the one that allocated it.
    TEST(TwelveThreads_BlocksFreedByTheMainThread_CountersExactWhileLiveAndAfter)
    {
        const int kThreads = 12;
        const int kBlocksPerThread = 40;
        const size_t kLargest = 1234567;
        const LabelCounters before = ReadCounters(kMemTest);
        std::vector<void*> blocks(kThreads * kBlocksPerThread);
        size_t requested = 0;
        {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
            {
                threads.emplace_back([&blocks, t] {
                    for (int i = 0; i < kBlocksPerThread; ++i)
                    {
                        const size_t size = t == kThreads - 1 && i == 0 ? kLargest : size_t(16 * (1 + t + i));
                        blocks[t * kBlocksPerThread + i] = malloc_internal(size, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
                    }
                });
                for (int i = 0; i < kBlocksPerThread; ++i)
                    requested += t == kThreads - 1 && i == 0 ? kLargest : size_t(16 * (1 + t + i));
            }
            for (std::thread& thread : threads)
                thread.join();
        }

        const LabelCounters during = ReadCounters(kMemTest);
        CHECK_EQUAL(before.allocated + requested, during.allocated);
        CHECK_EQUAL(before.count + size_t(kThreads * kBlocksPerThread), during.count);
        CHECK(during.largest >= kLargest);

        for (void* block : blocks)
            free_alloc_internal(block, kMemTest);
        const LabelCounters after = ReadCounters(kMemTest);
        CHECK_EQUAL(before.allocated, after.allocated);
        CHECK_EQUAL(before.count, after.count);
        CHECK_EQUAL(during.largest, after.largest);
    }
}

namespace
{
    typedef OzmarDefaultAllocator<LowLevelAllocator> SystemAllocator;

    struct NewDeleteTestStruct
    {
        NewDeleteTestStruct() : ptr(malloc_internal(1048576, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__)) {}
        ~NewDeleteTestStruct() { free_alloc_internal(ptr, kMemDefault); }
        void* ptr;
    };

    struct NewDeleteFixture
    {
        NewDeleteFixture() : allocatedSizes(kMemDynamicArray), deallocatedPointers(kMemDynamicArray) {}

        static void AllocateCallback(NewDeleteFixture* fixture, const MemoryManager::AllocationLogDetails& details)
        {
            fixture->allocatedSizes.push_back(details.size);
        }
        static void DeallocateCallback(NewDeleteFixture* fixture, void* pointer, size_t, const char*)
        {
            fixture->deallocatedPointers.push_back(pointer);
        }
        template<typename Array>
        static void Prepare(Array& array)
        {
            if (array.capacity() < 256)
                array.reserve(256);
            array.resize_uninitialized(0);
        }
        template<typename Array, typename Value>
        static bool Has(const Array& array, Value value)
        {
            for (size_t i = 0; i < array.size(); ++i)
                if (array[i] == value)
                    return true;
            return false;
        }

        dynamic_array<uint64_t> allocatedSizes;
        dynamic_array<void*> deallocatedPointers;
    };

    // A custom allocator on the heap, registered for the scope.
    template<typename Allocator>
    class RegisteredAllocator
    {
    public:
        template<typename... Args>
        explicit RegisteredAllocator(Args... args)
            : m_Allocator(new (malloc_internal(sizeof(Allocator), 64, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__)) Allocator(args...))
            , m_Label(GetMemoryManager().AddCustomAllocator(m_Allocator))
        {
        }
        ~RegisteredAllocator()
        {
            GetMemoryManager().RemoveCustomAllocator(m_Label);
            delete_internal(m_Allocator, kMemDefault);
        }
        Allocator& Get() { return *m_Allocator; }
        const MemLabelId& Label() const { return m_Label; }

    private:
        Allocator* m_Allocator;
        MemLabelId m_Label;
    };
}

UNIT_TEST_SUITE(MemoryManager)
{
    TEST_FIXTURE(NewDeleteFixture, OZMAR_NEW_AllocatesAndCallConstructor)
    {
        MemoryManager& manager = GetMemoryManager();
        Prepare(allocatedSizes);
        manager.GetAllocationLogCallbacks().Register(&NewDeleteFixture::AllocateCallback, static_cast<NewDeleteFixture*>(this));
        manager.StartLoggingAllocations(0, false);
        NewDeleteTestStruct* test = OZMAR_NEW(NewDeleteTestStruct, kMemDefault);
        manager.StopLoggingAllocations();
        manager.GetAllocationLogCallbacks().Unregister(&NewDeleteFixture::AllocateCallback, static_cast<NewDeleteFixture*>(this));

        CHECK(test != nullptr);
        CHECK(test->ptr != nullptr);
        CHECK(GetMemoryManager().GetAllocator(kMemDefault)->Contains(test));
        CHECK(GetMemoryManager().GetAllocator(kMemDefault)->Contains(test->ptr));
        const bool allocatedTestStruct = Has(allocatedSizes, uint64_t(8));
        const bool allocatedPayload = Has(allocatedSizes, uint64_t(1048576));
        CHECK(allocatedTestStruct);
        CHECK(allocatedPayload);
        free_alloc_internal(test->ptr, kMemDefault);
        free_alloc_internal(test, kMemDefault);
    }

    TEST_FIXTURE(NewDeleteFixture, OZMAR_DELETE_CallsDestructorAndDeallocates)
    {
        MemoryManager& manager = GetMemoryManager();
        NewDeleteTestStruct* test = OZMAR_NEW(NewDeleteTestStruct, kMemDefault);
        void* const object = test;
        void* const payload = test->ptr;
        Prepare(deallocatedPointers);
        manager.GetDeallocationLogCallbacks().Register(&NewDeleteFixture::DeallocateCallback, static_cast<NewDeleteFixture*>(this));
        manager.StartLoggingAllocations(0, false);
        OZMAR_DELETE(test, kMemDefault);
        manager.StopLoggingAllocations();
        manager.GetDeallocationLogCallbacks().Unregister(&NewDeleteFixture::DeallocateCallback, static_cast<NewDeleteFixture*>(this));

        CHECK(test == nullptr);
        const bool deallocatedTestStruct = Has(deallocatedPointers, object);
        const bool deallocatedPayload = Has(deallocatedPointers, payload);
        CHECK(deallocatedTestStruct);
        CHECK(deallocatedPayload);
    }

    TEST(MemoryManager_CanAllocate)
    {
        RegisteredAllocator<SystemAllocator> allocator("TestAlloc");
        void* p = GetMemoryManager().Allocate(1024, 1, allocator.Label(), kAllocateOptionNone, nullptr, 0);
        CHECK_EQUAL(1024, int(allocator.Get().GetAllocatedMemorySize()));
        CHECK_EQUAL(int(SystemAllocator::GetOverheadSize(p)) + 2396, int(allocator.Get().GetBookKeepingMemorySize()));
        GetMemoryManager().Deallocate(p);
        CHECK_EQUAL(0, int(allocator.Get().GetAllocatedMemorySize()));
        CHECK_EQUAL(0, int(allocator.Get().GetBookKeepingMemorySize()));
    }

    TEST(MemoryManager_CanAllocateWithSize0)
    {
        const size_t before = GetMemoryManager().GetTotalAllocatedMemory();
        void* p = GetMemoryManager().Allocate(0, 16, kMemDefault, kAllocateOptionNone, nullptr, 0);
        // Under its label: a free without one leaves the label's counters charged.
        GetMemoryManager().Deallocate(p, kMemDefault);
        CHECK_EQUAL(int(before), int(GetMemoryManager().GetTotalAllocatedMemory()));
    }

    TEST(MemoryManager_CanAllocateAligned)
    {
        RegisteredAllocator<SystemAllocator> allocator("TestAlloc");
        MemoryManager& manager = GetMemoryManager();
        for (int i = 0; i < 100; ++i)
        {
            const size_t size = 1024 + (20457 * i) % 1024;
            const size_t alignment = size_t(1) << (((3 * i) % 8) + 1);
            const size_t newSize = 1024 + (236047 * i) % 1024;
            void* p = manager.Allocate(size, alignment, allocator.Label(), kAllocateOptionNone, nullptr, 0);
            *static_cast<uint32_t*>(p) = 0x89ABCDEF;
            CHECK_EQUAL(int(size), int(allocator.Get().GetAllocatedMemorySize()));
            CHECK_EQUAL(0, int(reinterpret_cast<uintptr_t>(p) & (alignment - 1)));
            p = manager.Reallocate(p, newSize, alignment, allocator.Label(), kAllocateOptionNone, nullptr, 0);
            CHECK_EQUAL(0x89ABCDEFu, *static_cast<uint32_t*>(p));
            CHECK_EQUAL(int(newSize), int(allocator.Get().GetAllocatedMemorySize()));
            CHECK_EQUAL(0, int(reinterpret_cast<uintptr_t>(p) & (alignment - 1)));
            manager.Deallocate(p);
            CHECK_EQUAL(0, int(allocator.Get().GetAllocatedMemorySize()));
        }
        CHECK_EQUAL(0, int(allocator.Get().GetAllocatedMemorySize()));
        CHECK_EQUAL(0, int(allocator.Get().GetBookKeepingMemorySize()));
    }

    TEST(MemoryManager_CanTempAllocate)
    {
        MemoryManager& manager = GetMemoryManager();
        manager.FrameMaintenance(false);
        void* first = malloc_internal(128, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        for (int i = 0; i < 1000; ++i)
            free_alloc_internal(malloc_internal(128, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__), kMemTempAlloc);
        void** blocks = static_cast<void**>(malloc_internal(256 * sizeof(void*), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        for (int i = 0; i < 256; ++i)
            blocks[i] = malloc_internal(16384, 32, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        for (int i = 0; i < 256; ++i)
            free_alloc_internal(blocks[i], kMemTempAlloc);
        free_alloc_internal(first, kMemTempAlloc);
        free_alloc_internal(blocks, kMemTempAlloc);
        manager.FrameMaintenance(false);
    }

    TEST(MemoryManager_DynamicHeapReallocate)
    {
        RegisteredAllocator<Heap> allocator(102400u, size_t(0), true, static_cast<BucketAllocator*>(nullptr), "TestAlloc");
        MemoryManager& manager = GetMemoryManager();
        Heap& heap = allocator.Get();
        void* a = manager.Allocate(1024, 1, allocator.Label(), kAllocateOptionNone, nullptr, 0);
        CHECK_EQUAL(uint64_t(102400), uint64_t(heap.GetReservedMemorySize()));
        CHECK_EQUAL(uint64_t(1040), uint64_t(heap.GetAllocatedMemorySize()));
        char* b = static_cast<char*>(malloc_internal(51200, 16, allocator.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        CHECK_EQUAL(uint64_t(102400), uint64_t(heap.GetReservedMemorySize()));
        memset(b, ';', 51200);
        b = static_cast<char*>(realloc_internal(b, 102400, 16, allocator.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        CHECK_EQUAL(uint64_t(204800), uint64_t(heap.GetReservedMemorySize()));
        for (int i = 0; i < 1024; ++i)
        {
            CHECK_EQUAL(';', b[i]);
            CHECK_EQUAL(';', b[50176 + i]);
        }
        memset(b, 'L', 102400);
        b = static_cast<char*>(realloc_internal(b, 103424, 16, allocator.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        CHECK_EQUAL(uint64_t(205824), uint64_t(heap.GetReservedMemorySize()));
        for (int i = 0; i < 1024; ++i)
        {
            CHECK_EQUAL('L', b[i]);
            CHECK_EQUAL('L', b[101376 + i]);
        }
        CHECK_EQUAL(uint64_t(104464), uint64_t(heap.GetAllocatedMemorySize()));
        manager.Deallocate(b);
        manager.Deallocate(a);
        CHECK_EQUAL(uint64_t(0), uint64_t(heap.GetReservedMemorySize()));
        CHECK_EQUAL(uint64_t(0), uint64_t(heap.GetAllocatedMemorySize()));
    }

    TEST(LockingMemoryOperation_DefaultStateIsUnlocked)
    {
        CHECK(!MemoryManager::MemoryLock::IsLock());
    }

    TEST(LockingMemoryOperation_SetLockingState)
    {
        MemoryManager::MemoryLock::LockAllOperations(nullptr);
        CHECK(MemoryManager::MemoryLock::IsLock());
        MemoryManager::MemoryLock::UnlockAllOperations();
        CHECK(!MemoryManager::MemoryLock::IsLock());
    }
}

UNIT_TEST_SUITE(AlignUtilities)
{
    TEST(AlignOfFromPtrMatchesAlignOfForType)
    {
        CHECK_EQUAL(uint64_t(alignof(char)), uint64_t(AlignOfFromPtr(static_cast<const char*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(int8_t)), uint64_t(AlignOfFromPtr(static_cast<const int8_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(uint8_t)), uint64_t(AlignOfFromPtr(static_cast<const uint8_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(int16_t)), uint64_t(AlignOfFromPtr(static_cast<const int16_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(uint16_t)), uint64_t(AlignOfFromPtr(static_cast<const uint16_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(int32_t)), uint64_t(AlignOfFromPtr(static_cast<const int32_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(uint32_t)), uint64_t(AlignOfFromPtr(static_cast<const uint32_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(int64_t)), uint64_t(AlignOfFromPtr(static_cast<const int64_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(uint64_t)), uint64_t(AlignOfFromPtr(static_cast<const uint64_t*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(float)), uint64_t(AlignOfFromPtr(static_cast<const float*>(nullptr))));
        CHECK_EQUAL(uint64_t(alignof(double)), uint64_t(AlignOfFromPtr(static_cast<const double*>(nullptr))));
    }
}

namespace
{
    // The set-up is redone in a child process (the main thread's clean-up
    // destroys every allocator) with the switches of the case; the child
    // prints where each label routes.
    struct SetupCase
    {
        const char* arguments[4];
        const char* expected;
    };

    void RedoSetupAndPrintRouting(void* userData)
    {
        const SetupCase& setup = *static_cast<const SetupCase*>(userData);
        int argc = 0;
        while (argc < 4 && setup.arguments[argc] != nullptr)
            ++argc;
        MemoryManager& manager = GetMemoryManager();
        manager.ThreadCleanup();
        SetupArgv(argc, const_cast<const char**>(setup.arguments));
        manager.ThreadInitialize(1024 * 1024);

        core::string text(kMemTempAlloc);
        const MemLabelIdentifier labels[] = { 1, 3, 4, 8, 10, 15, 25, 28, 30, 56, 63, 83, 141 };
        for (MemLabelIdentifier id : labels)
        {
            char entry[64];
            snprintf(entry, sizeof(entry), "%d:%s ", id, manager.GetAllocator(MemLabelId(id, AllocationRootWithSalt::kNoRoot))->GetName());
            text.append(entry);
        }
        char tail[160];
        snprintf(tail, sizeof(tail), "thread 10->%d 25->%d 83->%d bucket %d", manager.GetCorrespondingThreadLabel(kMemDefault).identifier,
            manager.GetCorrespondingThreadLabel(kMemTexture).identifier, manager.GetCorrespondingThreadLabel(kMemTypeTree).identifier,
            int(MemoryManagerTestAccess::HasBucketAllocator()));
        text.append(tail);
        if (DebugAllocator* debug = dynamic_cast<DebugAllocator*>(manager.GetAllocator(kMemDefault)))
        {
            void* temporary = malloc_internal(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            snprintf(tail, sizeof(tail), " mode %d temp in %s", int(debug->GetBufferOverrunProtectionMode()), manager.GetAllocatorContainingPtr(temporary)->GetName());
            text.append(tail);
            free_alloc_internal(temporary, kMemTempAlloc);
        }
        printf("%s\n", text.c_str());
        fflush(stdout);
    }
}

UNIT_TEST_SUITE(DefaultAllocatorSetup)
{
    TEST(EachLabel_RoutesToItsAllocator_WithAndWithoutTheSwitches)
    {
        const SetupCase cases[] = {
            { { "NativeTests", nullptr },
                "1:ALLOC_TEMP_THREAD 3:ALLOC_TEMP_JOB_4_FRAMES 4:ALLOC_TEMP_JOB_1_FRAME 8:ALLOC_TEMP_JOB_ASYNC 10:ALLOC_DEFAULT 15:ALLOC_DEFAULT "
                "25:ALLOC_GFX 28:ALLOC_CACHEOBJECTS 30:ALLOC_GFX_THREAD 56:ALLOC_DEFAULT 63:ALLOC_PROFILER 83:ALLOC_TYPETREE 141:ALLOC_FALLBACK "
                "thread 10->15 25->30 83->83 bucket 1\n" },
            { { "NativeTests", "-systemallocator", nullptr },
                "1:ALLOC_TEMP_THREAD 3:ALLOC_TEMP_JOB_4_FRAMES 4:ALLOC_TEMP_JOB_1_FRAME 8:ALLOC_TEMP_JOB_ASYNC 10:ALLOC_DEFAULT 15:ALLOC_DEFAULT "
                "25:ALLOC_GFX 28:ALLOC_DEFAULT 30:ALLOC_DEFAULT 56:ALLOC_GAMEOBJECT 63:ALLOC_PROFILER 83:ALLOC_DEFAULT 141:ALLOC_FALLBACK "
                "thread 10->10 25->25 83->83 bucket 0\n" },
            { { "NativeTests", "-debugallocator", "0", nullptr },
                "1:ALLOC_DEBUG 3:ALLOC_DEBUG 4:ALLOC_DEBUG 8:ALLOC_DEBUG 10:ALLOC_DEBUG 15:ALLOC_DEBUG 25:ALLOC_DEBUG 28:ALLOC_DEBUG 30:ALLOC_DEBUG "
                "56:ALLOC_DEBUG 63:ALLOC_DEBUG 83:ALLOC_DEBUG 141:ALLOC_DEBUG thread 10->10 25->25 83->83 bucket 0 mode 0 temp in ALLOC_DEBUG\n" },
            { { "NativeTests", "-debugallocator", "1", nullptr },
                "1:ALLOC_DEBUG 3:ALLOC_DEBUG 4:ALLOC_DEBUG 8:ALLOC_DEBUG 10:ALLOC_DEBUG 15:ALLOC_DEBUG 25:ALLOC_DEBUG 28:ALLOC_DEBUG 30:ALLOC_DEBUG "
                "56:ALLOC_DEBUG 63:ALLOC_DEBUG 83:ALLOC_DEBUG 141:ALLOC_DEBUG thread 10->10 25->25 83->83 bucket 0 mode 1 temp in ALLOC_DEBUG\n" },
            { { "NativeTests", "-debugallocator", nullptr },
                "1:ALLOC_DEBUG 3:ALLOC_DEBUG 4:ALLOC_DEBUG 8:ALLOC_DEBUG 10:ALLOC_DEBUG 15:ALLOC_DEBUG 25:ALLOC_DEBUG 28:ALLOC_DEBUG 30:ALLOC_DEBUG "
                "56:ALLOC_DEBUG 63:ALLOC_DEBUG 83:ALLOC_DEBUG 141:ALLOC_DEBUG thread 10->10 25->25 83->83 bucket 0 mode 2 temp in ALLOC_DEBUG\n" },
        };
        for (const SetupCase& setup : cases)
        {
            const ChildProcessResult child = RunInChildProcess(RedoSetupAndPrintRouting, const_cast<SetupCase*>(&setup));
            CHECK_EQUAL(std::string(setup.expected), child.output);
        }
    }

    TEST(MainHeapBlock_FreedOnAWorker_WaitsForTheMainThread)
    {
        HeapPair* pair = dynamic_cast<HeapPair*>(GetMemoryManager().GetAllocator(kMemDefault));
        CHECK_NOT_NULL(pair);
        if (pair == nullptr)
            return;
        void* small = malloc_internal(64, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        void* large = malloc_internal(4096, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        const uint32_t liveBefore = pair->GetNumberOfAllocations();
        std::thread worker([small, large] {
            free_alloc_internal(small, kMemDefault);
            free_alloc_internal(large, kMemDefault);
        });
        worker.join();
        // The bucket block went at once; the main-heap block waits in the queue.
        CHECK_EQUAL(liveBefore, pair->GetNumberOfAllocations());
        CHECK(pair->Contains(large));
        GetMemoryManager().FrameMaintenance(false);
        CHECK_EQUAL(liveBefore - 1, pair->GetNumberOfAllocations());
        // A pointer that is no block of the pair is refused off the main thread.
        bool refused = false;
        static char notABlock[64];
        std::thread other([pair, &refused] { refused = !pair->TryDeallocate(notABlock + 16); });
        other.join();
        CHECK(refused);
    }

    TEST(DebugAllocator_RefusesAlignmentsItsHeaderCannotRecord_AndForgetsFreedBlocks)
    {
        DebugAllocator debug("ALLOC_DEBUG_TEST");
        char* block = static_cast<char*>(debug.Allocate(10, 16));
        CHECK(debug.Contains(block));
        CHECK_EQUAL(size_t(10), debug.GetPtrSize(block));
        debug.Deallocate(block);
        CHECK(!debug.Contains(block));
        CHECK(!debug.Contains(nullptr));
        CHECK_NULL(debug.Allocate(16, 1024 * 1024));
    }

    void OverrunDebugBlock(void*)
    {
        DebugAllocator debug("ALLOC_DEBUG_TEST");
        char* volatile block = static_cast<char*>(debug.Allocate(64, 16));
        block[64] = 1;
    }

    TEST(DebugAllocator_WriteOnePastTheBlock_Faults)
    {
        const ChildProcessResult child = RunInChildProcess(OverrunDebugBlock, nullptr);
        // Under a sanitizer its fault handler reports the fault and exits.
        CHECK(child.signaled || ContainsText(child.output, "SEGV"));
    }

    void AllocateFromAnEmptyCustomAllocator(void*)
    {
        static NullAllocator empty;
        const MemLabelId label = GetMemoryManager().AddCustomAllocator(&empty);
        malloc_internal(64, 16, label, kAllocateOptionNone, "./Runtime/Allocator/SomeCaller.cpp", 123);
    }

    TEST(OutOfMemory_ReportListsEveryAllocatorOfTheSetup)
    {
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult child = RunInChildProcess(AllocateFromAnEmptyCustomAllocator, nullptr);
        CHECK(child.signaled);
        CHECK(ContainsText(child.output,
            "Could not allocate memory: System out of memory!\nTrying to allocate: 64B with 16 alignment. MemoryLabel: Custom\n"
            "Allocation happened at: Line:123 in ./Runtime/Allocator/SomeCaller.cpp\nMemory overview\n\n[ ALLOC_DEFAULT ] used: "));
        const char* const names[] = { "ALLOC_TEMP_JOB_1_FRAME", "ALLOC_TEMP_JOB_2_FRAMES", "ALLOC_TEMP_JOB_4_FRAMES", "ALLOC_TEMP_JOB_ASYNC", "ALLOC_GFX",
            "ALLOC_CACHEOBJECTS", "ALLOC_TYPETREE", "ALLOC_PROFILER", "ALLOC_TEMP_THREAD", "Null test allocator" };
        for (const char* name : names)
            CHECK(ContainsText(child.output, (std::string("\n[ ") + name + " ] used: ").c_str()));
        CHECK(ContainsText(child.output, "[ Null test allocator ] used: 0B | peak: 0B | reserved: 0B \n"));
    }
}

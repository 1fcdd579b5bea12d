#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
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

    // An allocator that never has memory.
    class NullAllocator : public BaseAllocator
    {
    public:
        NullAllocator() : BaseAllocator("Null test allocator", true) {}
        void* Allocate(size_t, size_t) override { return nullptr; }
        void* Reallocate(void*, size_t, size_t) override { return nullptr; }
        void Deallocate(void*) override {}
        bool Contains(const void*) const override { return false; }
        size_t GetPtrSize(const void*) const override { return 0; }
        ProfilerAllocationHeader* GetProfilerHeader(const void*) const override { return nullptr; }
        size_t GetRequestedPtrSize(const void*) const override { return 0; }
    };

    // A custom label for the lifetime of the scope.
    class CustomLabelScope
    {
    public:
        explicit CustomLabelScope(BaseAllocator& allocator) : m_Label(GetMemoryManager().AddCustomAllocator(&allocator)) {}
        ~CustomLabelScope() { GetMemoryManager().RemoveCustomAllocator(m_Label); }
        const MemLabelId& Label() const { return m_Label; }

    private:
        MemLabelId m_Label;
    };

    bool IsAligned(const void* pointer, size_t alignment)
    {
        return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    }

    bool Contains(const std::string& text, const char* part)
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
        CHECK(Contains(console.GetText(), "DynamicHeapAllocator out of memory - Could not get memory for large allocation"));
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
            CHECK(Contains(child.output, "Overflow in memory allocator.\n \n(Filename: ./Runtime/Allocator/"));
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
        void* block = malloc_internal(200, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(block);
        CHECK_NOT_NULL(owner);
        const uint32_t liveBlocks = owner->GetNumberOfAllocations();
        free_alloc_internal(block, kMemTempJobAlloc);
        CHECK_EQUAL(liveBlocks - 1, owner->GetNumberOfAllocations());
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
        MemoryManagerTestAccess::ActiveScope active;
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(300, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
        memset(block, 0x6B, 300);
        unsigned char* moved = static_cast<unsigned char*>(realloc_internal(block, 400, 16, custom.Label(), kAllocateOptionNone, __FILE__, __LINE__));
        CHECK(heap.Contains(moved));
        CHECK_EQUAL(0x6B, int(moved[299]));
        CHECK_EQUAL(1u, heap.GetNumberOfAllocations());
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
        CHECK(Contains(child.output,
            "Could not allocate memory: System out of memory!\nTrying to allocate: 64B with 16 alignment. MemoryLabel: Custom\n"
            "Allocation happened at: Line:123 in ./Runtime/Allocator/SomeCaller.cpp\nMemory overview\n\n"));
        CHECK(Contains(child.output, "[ Null test allocator ] used: 0B | peak: 0B | reserved: 0B \n"));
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
}

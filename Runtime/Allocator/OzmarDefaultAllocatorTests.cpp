#include "Runtime/Allocator/OzmarDefaultAllocator.h"

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/OzmarDefaultAllocatorImpl.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <sys/mman.h>

#include <algorithm>

namespace
{
    size_t expectedSize;
    void* expectedPointer;

    void ContainAllocationCallback(const void* pointer, size_t size, void* const*, size_t, const BaseAllocator::AllocationReportingData& data)
    {
        if (data.rootWord == nullptr)
            return;
        CHECK_EQUAL(expectedSize, size);
        CHECK_EQUAL(expectedPointer, pointer);
    }

    void NoAllocationsCallback(const void*, size_t, void* const*, size_t, const BaseAllocator::AllocationReportingData&)
    {
        CHECK(0 && "There are allocations in Allocator");
    }

    namespace defaultAllocatorCallbacks
    {
        dynamic_array<void*> allocatedMemory(kMemTempAlloc);

        void WalkAllocationsCallback(const void* pointer, size_t size, void* const*, size_t, const BaseAllocator::AllocationReportingData& data)
        {
            dynamic_array<void*>::iterator it = std::find(allocatedMemory.begin(), allocatedMemory.end(), pointer);
            if (data.rootWord != nullptr)
            {
                CHECK(it != allocatedMemory.end());
                if (it != allocatedMemory.end())
                    allocatedMemory.erase(it);
                return;
            }
            CHECK_EQUAL(0u, data.overhead);
            CHECK_EQUAL(0u, data.alignmentGap);
            CHECK_EQUAL(uint64_t(size), data.rawBlockSize);
        }

        void RegionBeginCallback(const BaseAllocator::MemoryRegionReportingData&)
        {
            CHECK(0 && "Ozmar default allocator shouldn't contain regions");
        }

        void RegionEndCallback()
        {
            CHECK(0 && "Ozmar default allocator shouldn't contain regions");
        }
    }
}

namespace
{
    const uintptr_t kRangeSize = uintptr_t(1) << 32;
    const int kSpreadRanges = 65;
    // Every range above 4 GiB has a slot of its own while slots last; the
    // first slot is kept for the range below.
    const int kTrackedRanges = 63;

    // A low-level allocator whose blocks lie in distinct 4 GiB ranges: one
    // inaccessible reservation, one page made usable at each range's start.
    struct SpreadLowLevelAllocator
    {
        static char* s_Base;
        static int s_Handed;
        static int s_Freed;

        static bool Reserve()
        {
            const size_t size = (kSpreadRanges + 1) * kRangeSize;
            void* reservation = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (reservation == MAP_FAILED)
                return false;
            s_Reservation = reservation;
            s_Base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(reservation) + kRangeSize - 1) & ~(kRangeSize - 1));
            s_Handed = 0;
            s_Freed = 0;
            return true;
        }

        static void Release()
        {
            munmap(s_Reservation, (kSpreadRanges + 1) * kRangeSize);
        }

        static char* RangeStart(int range) { return s_Base + range * kRangeSize; }

        static void* Malloc(size_t size)
        {
            if (s_Handed == kSpreadRanges || size > 4096)
                return nullptr;
            char* block = RangeStart(s_Handed++);
            return mprotect(block, 4096, PROT_READ | PROT_WRITE) == 0 ? block : nullptr;
        }

        static void* Realloc(void*, size_t, size_t) { return nullptr; }
        static void Free(void*, size_t) { ++s_Freed; }

    private:
        static void* s_Reservation;
    };

    char* SpreadLowLevelAllocator::s_Base = nullptr;
    int SpreadLowLevelAllocator::s_Handed = 0;
    int SpreadLowLevelAllocator::s_Freed = 0;
    void* SpreadLowLevelAllocator::s_Reservation = nullptr;
}

UNIT_TEST_SUITE(OzmarDefaultAllocator)
{
    TEST(RangeSlots_QueriesClaimNone_AndABlockThatCannotBeTrackedFailsItsAllocation)
    {
        CHECK(SpreadLowLevelAllocator::Reserve());
        {
            OzmarDefaultAllocator<SpreadLowLevelAllocator> allocator("SpreadTestAlloc");
            // Asking about every range first must leave all slots free.
            for (int range = 0; range < kSpreadRanges; ++range)
                CHECK(!allocator.Contains(SpreadLowLevelAllocator::RangeStart(range) + 16));

            void* blocks[kSpreadRanges];
            for (int range = 0; range < kSpreadRanges; ++range)
            {
                if (range >= kTrackedRanges)
                    ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Using memoryadresses from more than 16GB of memory");
                blocks[range] = allocator.Allocate(64, 16);
            }
            for (int range = 0; range < kSpreadRanges; ++range)
            {
                const bool tracked = range < kTrackedRanges;
                CHECK_EQUAL(tracked, blocks[range] != nullptr);
                CHECK_EQUAL(tracked, blocks[range] != nullptr && allocator.Contains(blocks[range]));
            }
            // The refused blocks went straight back to the system.
            CHECK_EQUAL(kSpreadRanges - kTrackedRanges, SpreadLowLevelAllocator::s_Freed);
            CHECK_EQUAL(uint64_t(kTrackedRanges * 64), uint64_t(allocator.GetAllocatedMemorySize()));

            for (int range = 0; range < kTrackedRanges; ++range)
                allocator.Deallocate(blocks[range]);
            CHECK_EQUAL(kSpreadRanges, SpreadLowLevelAllocator::s_Freed);
            CHECK_EQUAL(uint64_t(0), uint64_t(allocator.GetAllocatedMemorySize()));
            allocator.WalkAllocations(NoAllocationsCallback, nullptr, nullptr);
        }
        SpreadLowLevelAllocator::Release();
    }

    TEMPLATED_TEST(AllocateAndDeallocate, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T> testAlloc("TestAlloc");
        expectedSize = 1024;
        expectedPointer = testAlloc.Allocate(1024, 16);
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        CHECK(testAlloc.TryDeallocate(expectedPointer));
        testAlloc.WalkAllocations(NoAllocationsCallback, nullptr, nullptr);
    }

    TEMPLATED_TEST(AllocateAndTryDeallocate, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T> testAlloc("TestAlloc");
        expectedSize = 1024;
        char* p = static_cast<char*>(testAlloc.Allocate(1024, 16));
        expectedPointer = p;
        CHECK(!testAlloc.TryDeallocate(p + 32));
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        CHECK(!testAlloc.TryDeallocate(p + 64));
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        CHECK(testAlloc.TryDeallocate(p));
        testAlloc.WalkAllocations(NoAllocationsCallback, nullptr, nullptr);
    }

    TEMPLATED_TEST(Reallocate, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T> testAlloc("TestAlloc");
        expectedSize = 1024;
        expectedPointer = testAlloc.Allocate(1024, 16);
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        expectedSize = 5 * 1024;
        expectedPointer = testAlloc.Reallocate(expectedPointer, expectedSize, 16);
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        testAlloc.Deallocate(expectedPointer);
        testAlloc.WalkAllocations(NoAllocationsCallback, nullptr, nullptr);
    }

    TEMPLATED_TEST(Contains, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T> testAlloc("TestAlloc");
        char* p = static_cast<char*>(testAlloc.Allocate(1024, 16));
        CHECK(!testAlloc.Contains(p + 32));
        CHECK(!testAlloc.Contains(p + 64));
        CHECK(testAlloc.Contains(p));
        testAlloc.Deallocate(p);
    }

    TEMPLATED_TEST(GetPtrSize, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T> testAlloc("TestAlloc");
        expectedSize = 1024;
        expectedPointer = testAlloc.Allocate(1024, 16);
        testAlloc.WalkAllocations(ContainAllocationCallback, nullptr, nullptr);
        CHECK_EQUAL(uint64_t(expectedSize), uint64_t(testAlloc.GetPtrSize(expectedPointer)));
        testAlloc.Deallocate(expectedPointer);
        testAlloc.WalkAllocations(NoAllocationsCallback, nullptr, nullptr);
    }

    TEMPLATED_TEST(WalkAllocations_InvokesCallbackForAllAllocations, LowLevelAllocator)
    {
        OzmarDefaultAllocator<T>* testAlloc = new OzmarDefaultAllocator<T>("TestAlloc");
        {
            dynamic_array<void*> memory(kMemTempAlloc);
            for (size_t k = 1; k <= 100; ++k)
                memory.push_back(testAlloc->Allocate(4096 * k, 16));
            defaultAllocatorCallbacks::allocatedMemory = memory;
            testAlloc->WalkAllocations(defaultAllocatorCallbacks::WalkAllocationsCallback, defaultAllocatorCallbacks::RegionBeginCallback, defaultAllocatorCallbacks::RegionEndCallback);
            CHECK_EQUAL(0u, defaultAllocatorCallbacks::allocatedMemory.size());
            defaultAllocatorCallbacks::allocatedMemory.clear_dealloc();
            for (size_t i = 0; i < memory.size(); ++i)
                CHECK(testAlloc->TryDeallocate(memory[i]));
        }
        delete testAlloc;
    }
}

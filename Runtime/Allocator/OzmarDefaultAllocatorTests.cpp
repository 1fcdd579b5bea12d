#include "Runtime/Allocator/OzmarDefaultAllocator.h"

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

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

    namespace callbacks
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

UNIT_TEST_SUITE(OzmarDefaultAllocator)
{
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
            callbacks::allocatedMemory = memory;
            testAlloc->WalkAllocations(callbacks::WalkAllocationsCallback, callbacks::RegionBeginCallback, callbacks::RegionEndCallback);
            CHECK_EQUAL(0u, callbacks::allocatedMemory.size());
            callbacks::allocatedMemory.clear_dealloc();
            for (size_t i = 0; i < memory.size(); ++i)
                CHECK(testAlloc->TryDeallocate(memory[i]));
        }
        delete testAlloc;
    }
}

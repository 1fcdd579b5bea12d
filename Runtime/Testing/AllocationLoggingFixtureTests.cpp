#include "Runtime/Testing/AllocationLoggingFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <thread>

namespace
{
    void* AllocateAndFree(const MemLabelId& label, size_t size)
    {
        void* block = malloc_internal(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
        free_alloc_internal(block, label);
        return block;
    }
}

UNIT_TEST_SUITE(AllocationLoggingFixtureBehaviour)
{
    TEST_FIXTURE(AllocationLoggingFixture, NothingAllocated_LeavesTheRecordEmpty)
    {
        StartLoggingAllocations(0);
        StopLoggingAllocations();
        CHECK(allocations.empty());
    }

    TEST_FIXTURE(AllocationLoggingFixture, Allocations_AreRecordedWithLabelSizeAndStack_ButNotThoseUnderTheTestLabel)
    {
        StartLoggingAllocations(0);
        void* first = AllocateAndFree(kMemDefault, 48);
        AllocateAndFree(kMemTest, 64);
        void* second = AllocateAndFree(kMemUtility, 80);
        StopLoggingAllocations();
        AllocateAndFree(kMemDefault, 96);

        CHECK_EQUAL(size_t(2), allocations.size());
        CHECK_EQUAL(first, allocations[0].details.ptr);
        CHECK_EQUAL(size_t(48), allocations[0].details.size);
        CHECK_EQUAL(int(kMemDefaultId), int(allocations[0].details.label.identifier));
        CHECK_EQUAL(second, allocations[1].details.ptr);
        CHECK_EQUAL(int(kMemUtilityId), int(allocations[1].details.label.identifier));
        CHECK(allocations[0].stackSize > 0 && allocations[0].stackSize <= 40);
    }

    TEST_FIXTURE(AllocationLoggingFixture, MinimumSize_LeavesSmallerAllocationsOut)
    {
        StartLoggingAllocations(1000);
        AllocateAndFree(kMemDefault, 999);
        AllocateAndFree(kMemDefault, 1000);
        StopLoggingAllocations();
        CHECK_EQUAL(size_t(1), allocations.size());
        CHECK_EQUAL(size_t(1000), allocations[0].details.size);
    }

    TEST_FIXTURE(AllocationLoggingFixture, ForgetAllocationsWithLabel_RemovesOnlyThatLabel_InOrder)
    {
        StartLoggingAllocations(0);
        AllocateAndFree(kMemDefault, 16);
        AllocateAndFree(kMemUtility, 17);
        AllocateAndFree(kMemDefault, 18);
        AllocateAndFree(kMemString, 19);
        StopLoggingAllocations();

        ForgetAllocationsWithLabel(kMemAudioId);
        CHECK_EQUAL(size_t(4), allocations.size());
        ForgetAllocationsWithLabel(kMemDefaultId);
        CHECK_EQUAL(size_t(2), allocations.size());
        CHECK_EQUAL(size_t(17), allocations[0].details.size);
        CHECK_EQUAL(size_t(19), allocations[1].details.size);
    }

    TEST(DestroyedFixture_IsNoLongerCalled)
    {
        MemoryManager::AllocationLogCallbacks& callbacks = GetMemoryManager().GetAllocationLogCallbacks();
        const uint32_t before = callbacks.GetNumRegistered();
        {
            AllocationLoggingFixture fixture;
            CHECK(callbacks.IsRegistered(&AllocationLoggingFixture::OnAllocation, &fixture));
            CHECK_EQUAL(before + 1, callbacks.GetNumRegistered());
        }
        CHECK_EQUAL(before, callbacks.GetNumRegistered());
    }

    TEST_FIXTURE(AllocationLoggingFixture, AllocationOnAnotherThread_IsRecorded)
    {
        // Logging is manager-wide; the worker allocates while the test thread waits.
        StartLoggingAllocations(0);
        void* block = nullptr;
        std::thread worker([&block] { block = AllocateAndFree(kMemUtility, 4321); });
        worker.join();
        StopLoggingAllocations();
        bool found = false;
        for (const CapturedAllocationInfo& info : allocations)
            found = found || (info.details.ptr == block && info.details.size == 4321);
        CHECK(found);
    }
}

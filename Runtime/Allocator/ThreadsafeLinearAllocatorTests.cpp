#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/pair.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>
#include <new>
#include <thread>
#include <vector>

namespace
{
    const int kBlockSize = 256;

    const uint64_t kAllocSizes[16] = { 1234, 345, 763, 34768, 343, 2345, 45643, 85335, 3453, 7843, 2346, 437, 3475, 23789, 423743, 4537 };

    template<int ThreadCount>
    struct LinearAllocationTest
    {
        static void* RunThread(void*)
        {
            void* blocks[50];
            for (int pass = 0; pass < 200; ++pass)
            {
                for (int i = 0; i < 50; ++i)
                {
                    blocks[i] = malloc_internal(size_t(kAllocSizes[i % 16] + 4), 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
                    const int32_t value = i;
                    memcpy(blocks[i], &value, sizeof(value));
                }
                for (int i = 0; i < 50; ++i)
                {
                    int32_t value;
                    memcpy(&value, blocks[i], sizeof(value));
                    CHECK_EQUAL(i, value);
                    free_alloc_internal(blocks[i], kMemTempJobAlloc);
                }
            }
            return NULL;
        }
    };

    ThreadsafeLinearAllocator* NewTestAllocator(uint32_t blockSize, bool lifetimeChecks, const char* name)
    {
        void* memory = malloc_internal(sizeof(ThreadsafeLinearAllocator), 64, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        return new (memory) ThreadsafeLinearAllocator(blockSize, 4, 4, lifetimeChecks, name);
    }

    void DeleteTestAllocator(BaseAllocator* allocator, const MemLabelId& label)
    {
        allocator->~BaseAllocator();
        free_alloc_internal(allocator, label);
    }
}

STRESS_TEST_SUITE(ThreadsafeLinearAllocator)
{
    TEST(MallocFree_On10Threads_DoesNotCrash)
    {
        Thread threads[10];
        for (Thread& thread : threads)
            thread.Run(LinearAllocationTest<10>::RunThread, NULL, 0, -1);
        for (Thread& thread : threads)
            thread.WaitForExit(true);
    }
}

UNIT_TEST_SUITE(ThreadsafeLinearAllocator)
{
    struct FixtureTestAllocator
    {
        FixtureTestAllocator()
            : allocator(NewTestAllocator(kBlockSize, true, "Test"))
        {
            for (void*& ptr : ptrs)
                ptr = NULL;
        }

        ~FixtureTestAllocator()
        {
            for (void*& ptr : ptrs)
            {
                if (ptr != NULL)
                    allocator->Deallocate(ptr);
                ptr = NULL;
            }
            DeleteTestAllocator(allocator, kMemTest);
        }

        size_t Reserved() const { return allocator->GetReservedMemorySize(); }
        int OverflowCount() const { return int(allocator->m_OverflowAllocationsCount.load()); }

        void AllocateFourBlocks(size_t size)
        {
            for (void*& ptr : ptrs)
                ptr = allocator->Allocate(size, 16);
        }

        ThreadsafeLinearAllocator* allocator;
        void* ptrs[4];
    };

    namespace Callbacks
    {
        BaseAllocator::MemoryRegionReportingData sectionData[8];
        int sectionsCount = 0;
        BaseAllocator::AllocationReportingData allocationData[8];
        int allocationCount = 0;

        void Reset()
        {
            sectionsCount = 0;
            allocationCount = 0;
        }

        void BeginSection(const BaseAllocator::MemoryRegionReportingData& region)
        {
            if (sectionsCount < 8)
                sectionData[sectionsCount] = region;
            ++sectionsCount;
        }

        void EndSection() {}

        void Allocation(const void*, size_t, void* const*, size_t, const BaseAllocator::AllocationReportingData& data)
        {
            if (allocationCount < 8)
                allocationData[allocationCount] = data;
            ++allocationCount;
        }

        bool SectionHolds(int section, const void* ptr)
        {
            const char* begin = static_cast<const char*>(sectionData[section].start);
            const char* end = begin + sectionData[section].size;
            return begin <= ptr && ptr < end;
        }
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_LargeBlock_Overflows)
    {
        CHECK_EQUAL(size_t(kBlockSize), Reserved());
        void* ptr = allocator->Allocate(2049, 16);
        CHECK_EQUAL(size_t(kBlockSize), Reserved());
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestAllocator, Initialization_ReservesOneBlock)
    {
        CHECK_EQUAL(size_t(kBlockSize), Reserved());
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_ReservesBlock)
    {
        for (int i = 0; i < 4; ++i)
        {
            ptrs[i] = allocator->Allocate(225, 16);
            CHECK_EQUAL(size_t(kBlockSize) * (i + 1), Reserved());
        }
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_WithFullBlocks_Overflows)
    {
        AllocateFourBlocks(225);
        void* fifth = allocator->Allocate(225, 16);
        CHECK_EQUAL(size_t(kBlockSize) * 4, Reserved());
        allocator->Deallocate(fifth);
    }

    TEST_FIXTURE(FixtureTestAllocator, Deallocate_DetectsLeaks)
    {
        void* ptr = allocator->Allocate(16, 16);
        for (int frame = 0; frame < 4; ++frame)
            allocator->FrameMaintenance(false);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "To Debug, enable the define: TLA_DEBUG_STACK_LEAK in ThreadsafeLinearAllocator. This will output the callstacks of the leaked allocations");
        allocator->FrameMaintenance(false);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Internal: deleting an allocation that is older than its permitted lifetime of 4 frames (age = 5)");
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestAllocator, FrameMaintance_DoesNotWarnOnLongAllocationsWhenWarningDisabled)
    {
        ThreadsafeLinearAllocator* unchecked = NewTestAllocator(256, false, "Test");
        void* ptr = unchecked->Allocate(16, 16);
        for (int frame = 0; frame < 5; ++frame)
            unchecked->FrameMaintenance(false);
        unchecked->Deallocate(ptr);
        DeleteTestAllocator(unchecked, kMemTest);
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateEightTimesBlockSize)
    {
        void* ptr = allocator->Allocate(2017, 16);
        CHECK_EQUAL(size_t(2304), Reserved());
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateEightTimesBlockSize_InAllBLocks)
    {
        AllocateFourBlocks(2017);
        CHECK_EQUAL(size_t(8192), Reserved());
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateAllSmallBlocks_FreeAll_ThenAllocateAllLargeBlocks)
    {
        AllocateFourBlocks(225);
        CHECK_EQUAL(size_t(1024), Reserved());
        for (void*& ptr : ptrs)
        {
            allocator->Deallocate(ptr);
            ptr = NULL;
        }
        AllocateFourBlocks(2017);
        CHECK_EQUAL(size_t(8192), Reserved());
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateAllSmallBlocks_FreeOne_ThenAllocateMediumBlock)
    {
        AllocateFourBlocks(225);
        CHECK_EQUAL(size_t(1024), Reserved());
        allocator->Deallocate(ptrs[0]);
        ptrs[0] = allocator->Allocate(900, 16);
        CHECK_EQUAL(size_t(1792), Reserved());
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateAllSmallBlocks_FreeOne_ThenAllocateMediumBlock_FreeIt_ThenAllocateLargeBlock)
    {
        AllocateFourBlocks(225);
        CHECK_EQUAL(size_t(1024), Reserved());
        allocator->Deallocate(ptrs[0]);
        ptrs[0] = allocator->Allocate(900, 16);
        CHECK_EQUAL(size_t(1792), Reserved());
        allocator->Deallocate(ptrs[1]);
        ptrs[1] = allocator->Allocate(2017, 16);
        CHECK_EQUAL(size_t(3584), Reserved());
    }

    TEST_FIXTURE(FixtureTestAllocator, Allocate_CanAllocateAllSmallBlocks_FreeOne_ThenAllocateMediumBlock_FreeIt_ThenAllocateLargeBlockThatOverflows)
    {
        AllocateFourBlocks(225);
        CHECK_EQUAL(size_t(1024), Reserved());
        allocator->Deallocate(ptrs[0]);
        ptrs[0] = allocator->Allocate(900, 16);
        CHECK_EQUAL(size_t(1792), Reserved());
        CHECK_EQUAL(0, OverflowCount());
        allocator->Deallocate(ptrs[0]);
        ptrs[0] = allocator->Allocate(2017, 16);
        CHECK_EQUAL(size_t(1792), Reserved());
        CHECK_EQUAL(1, OverflowCount());
    }

    TEST_FIXTURE(FixtureTestAllocator, OverflowAllocationsCount_IncreaseWithOverflownAllocations)
    {
        CHECK_EQUAL(0, OverflowCount());
        ptrs[0] = allocator->Allocate(2049, 16);
        CHECK_EQUAL(1, OverflowCount());
        ptrs[1] = allocator->Allocate(2049, 16);
        CHECK_EQUAL(2, OverflowCount());
    }

    TEST_FIXTURE(FixtureTestAllocator, WalkOverEmptyAllocatorReturnTwoSections)
    {
        Callbacks::Reset();
        allocator->WalkAllocations(Callbacks::Allocation, Callbacks::BeginSection, Callbacks::EndSection);
        CHECK_EQUAL(2, Callbacks::sectionsCount);
    }

    TEST_FIXTURE(FixtureTestAllocator, WalkOverAllocatorWithSingleAllocatorReturnTwoSectionsWhereSecondContainAllocation)
    {
        void* ptr = allocator->Allocate(32, 16);
        Callbacks::Reset();
        allocator->WalkAllocations(Callbacks::Allocation, Callbacks::BeginSection, Callbacks::EndSection);
        CHECK_EQUAL(2, Callbacks::sectionsCount);
        if (Callbacks::sectionsCount >= 2)
            CHECK(Callbacks::SectionHolds(1, ptr));
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestAllocator, WalkOverFullAllocatorReturnAmmountOfSectionsEqualToTSLABlocsCountPlusOneAndContainAllAllocations)
    {
        AllocateFourBlocks(225);
        Callbacks::Reset();
        allocator->WalkAllocations(Callbacks::Allocation, Callbacks::BeginSection, Callbacks::EndSection);
        CHECK_EQUAL(5, Callbacks::sectionsCount);
        if (Callbacks::sectionsCount >= 2)
        {
            for (int i = 1; i < Callbacks::sectionsCount && i <= 4; ++i)
                CHECK(Callbacks::SectionHolds(i, ptrs[i - 1]));
        }
    }

    struct FixtureTestOverflow
    {
        class Allocator : public ThreadsafeLinearAllocator
        {
        public:
            Allocator()
                : ThreadsafeLinearAllocator(64, 4, 4, true, "TestOverflow")
                , overflowAllocateCount(0)
                , overflowDeallocateCount(0)
                , overflowContainsCount(0)
                , overflowAllocations(kMemTest)
            {
            }

            void* OverflowAllocate(size_t size, size_t alignment) override
            {
                ++overflowAllocateCount;
                void* pointer = ThreadsafeLinearAllocator::OverflowAllocate(size, alignment);
                overflowAllocations.push_back(core::pair<void*, size_t>(pointer, size));
                return overflowAllocations.back().first;
            }

            void OverflowDeallocate(void* pointer) override
            {
                ++overflowDeallocateCount;
                for (size_t i = 0; i < overflowAllocations.size(); ++i)
                {
                    if (overflowAllocations[i].first == pointer)
                    {
                        overflowAllocations.erase(overflowAllocations.begin() + i);
                        break;
                    }
                }
                ThreadsafeLinearAllocator::OverflowDeallocate(pointer);
            }

            bool OverflowContains(const void* pointer) const override
            {
                ++overflowContainsCount;
                for (const core::pair<void*, size_t>& entry : overflowAllocations)
                {
                    const char* begin = static_cast<const char*>(entry.first);
                    if (begin <= pointer && pointer < begin + entry.second)
                        return true;
                }
                return ThreadsafeLinearAllocator::OverflowContains(pointer);
            }

            int overflowAllocateCount;
            int overflowDeallocateCount;
            mutable int overflowContainsCount;
            dynamic_array<core::pair<void*, size_t> > overflowAllocations;
        };

        FixtureTestOverflow()
        {
            void* memory = malloc_internal(sizeof(Allocator), 64, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
            allocator = new (memory) Allocator();
        }

        ~FixtureTestOverflow() { DeleteTestAllocator(allocator, kMemDefault); }

        Allocator* allocator;
    };

    TEST_FIXTURE(FixtureTestOverflow, OverflowAllocateIsNotCalledForNormalAllocations)
    {
        void* ptr = allocator->Allocate(16, 16);
        CHECK_EQUAL(0, allocator->overflowAllocateCount);
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowAllocateIsCalledForOverflowInAllocations)
    {
        void* ptr = allocator->Allocate(1024, 16);
        CHECK_EQUAL(1, allocator->overflowAllocateCount);
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowAllocateDeallocateIsNotCalledForNormalRellocate)
    {
        void* ptr = allocator->Allocate(8, 16);
        CHECK_EQUAL(0, allocator->overflowAllocateCount);
        void* moved = allocator->Reallocate(ptr, 16, 16);
        CHECK_EQUAL(0, allocator->overflowAllocateCount);
        CHECK_EQUAL(0, allocator->overflowDeallocateCount);
        allocator->Deallocate(moved);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowAllocateIsCalledForOverflowInRellocateOfNormalAllocation)
    {
        void* ptr = allocator->Allocate(32, 16);
        CHECK_EQUAL(0, allocator->overflowAllocateCount);
        void* moved = allocator->Reallocate(ptr, 1024, 16);
        CHECK_EQUAL(1, allocator->overflowAllocateCount);
        CHECK_EQUAL(0, allocator->overflowDeallocateCount);
        allocator->Deallocate(moved);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowAllocateDeallocateIsCalledForOverflowInRellocateOfOverflowAllocation)
    {
        void* ptr = allocator->Allocate(1024, 16);
        CHECK_EQUAL(1, allocator->overflowAllocateCount);
        void* moved = allocator->Reallocate(ptr, 2048, 16);
        CHECK_EQUAL(2, allocator->overflowAllocateCount);
        CHECK_EQUAL(1, allocator->overflowDeallocateCount);
        allocator->Deallocate(moved);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowContainsIsNotCalledForContainsWithNormalAllocation)
    {
        void* ptr = allocator->Allocate(16, 16);
        CHECK(allocator->Contains(ptr));
        CHECK_EQUAL(0, allocator->overflowContainsCount);
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowContainsIsCalledForContainsWithOverflowAllocation)
    {
        void* ptr = allocator->Allocate(1024, 16);
        CHECK(allocator->Contains(ptr));
        CHECK_EQUAL(1, allocator->overflowContainsCount);
        allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowDeallocateIsNotCalledForDeallocateOfNormalAllocation)
    {
        void* ptr = allocator->Allocate(16, 16);
        allocator->Deallocate(ptr);
        CHECK_EQUAL(0, allocator->overflowDeallocateCount);
    }

    TEST_FIXTURE(FixtureTestOverflow, OverflowDeallocateIsCalledForDeallocateOfOverflowAllocation)
    {
        void* ptr = allocator->Allocate(1024, 16);
        allocator->Deallocate(ptr);
        CHECK_EQUAL(1, allocator->overflowDeallocateCount);
    }
}

UNIT_TEST_SUITE(ThreadsafeLinearAllocatorSafety)
{
    TEST(EightThreads_MixedSizesThroughFewBlocks_NeverShareMemory)
    {
        // Few small blocks, so that threads keep switching, recycling and
        // replacing blocks and overflowing while others allocate.
        ThreadsafeLinearAllocator allocator(4096, 4, 15, false, "Threads");
        int wrongBlocks[8] = {};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
        {
            threads.emplace_back([&allocator, &wrongBlocks, t] {
                struct Live
                {
                    unsigned char* pointer;
                    size_t size;
                    unsigned char tag;
                };
                std::vector<Live> live;
                uint32_t random = 2463534242u + uint32_t(t) * 7919u;
                for (int step = 0; step < 4000; ++step)
                {
                    random ^= random << 13;
                    random ^= random >> 17;
                    random ^= random << 5;
                    if (live.size() < 24 && (random & 3) != 0)
                    {
                        const size_t size = (random & 0x3F0) == 0x3F0 ? 40000 : 1 + (random >> 8) % 3000;
                        const size_t alignment = size_t(16) << ((random >> 4) % 3);
                        unsigned char* pointer = static_cast<unsigned char*>(allocator.Allocate(size, alignment));
                        const unsigned char tag = static_cast<unsigned char>(step);
                        if (pointer == nullptr || (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) != 0)
                        {
                            ++wrongBlocks[t];
                            continue;
                        }
                        memset(pointer, tag, size);
                        live.push_back(Live{ pointer, size, tag });
                    }
                    else if (!live.empty())
                    {
                        const size_t index = random % live.size();
                        const Live entry = live[index];
                        for (size_t i = 0; i < entry.size; ++i)
                        {
                            if (entry.pointer[i] != entry.tag)
                            {
                                ++wrongBlocks[t];
                                break;
                            }
                        }
                        allocator.Deallocate(entry.pointer);
                        live[index] = live.back();
                        live.pop_back();
                    }
                }
                for (const Live& entry : live)
                    allocator.Deallocate(entry.pointer);
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        for (int wrong : wrongBlocks)
            CHECK_EQUAL(0, wrong);
        CHECK_EQUAL(size_t(0), allocator.GetAllocatedMemorySize());
        CHECK_EQUAL(0, int(allocator.m_OverflowAllocationsCount.load()));
        CHECK(allocator.GetReservedMemorySize() <= size_t(4) * 8 * 4096);
    }

    TEST(Deallocate_OfAForeignOrFreedPointer_IsReportedAndIgnored)
    {
        ThreadsafeLinearAllocator allocator(256, 4, 4, true, "Test");
        alignas(16) unsigned char foreign[64] = {};
        void* ptr = allocator.Allocate(32, 16);
        allocator.Deallocate(ptr);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
        allocator.Deallocate(ptr);
        allocator.Deallocate(foreign + 32);
        CHECK_EQUAL(size_t(0), allocator.GetAllocatedMemorySize());
    }

    TEST(FrameMaintenanceAtCleanup_WithLiveAllocations_ReportsTheLeak)
    {
        ThreadsafeLinearAllocator allocator(256, 4, 15, false, "Test");
        void* ptr = allocator.Allocate(32, 16);
        allocator.Deallocate(ptr);
        allocator.FrameMaintenance(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "TLA_DEBUG_STACK_LEAK");
        void* leaked = allocator.Allocate(32, 16);
        allocator.FrameMaintenance(true);
        allocator.Deallocate(leaked);
    }
}

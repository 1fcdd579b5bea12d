#include "Runtime/Allocator/StackAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <new>

namespace
{
    class StackAllocatorFixture
    {
    public:
        StackAllocatorFixture()
        {
            void* memory = malloc_internal(sizeof(StackAllocator), 64, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
            m_Allocator = new (memory) StackAllocator(512, kMemTempOverflow, "m_Allocator");
        }

        ~StackAllocatorFixture()
        {
            m_Allocator->~StackAllocator();
            free_alloc_internal(m_Allocator, kMemDefault);
        }

        size_t AllocatedAndBookKeeping() const { return m_Allocator->GetAllocatedMemorySize() + m_Allocator->GetBookKeepingMemorySize(); }

        // End of the topmost allocation still on the stack, from the block start.
        size_t StackUsage() const
        {
            const char* top = static_cast<const char*>(m_Allocator->GetTopAllocation());
            if (top == nullptr)
                return 0;
            return size_t(top - static_cast<const char*>(m_Allocator->GetBlockStart())) + m_Allocator->GetPtrSize(top);
        }

        StackAllocator* m_Allocator;
    };

    bool IsStackBlockAligned(const void* pointer, size_t alignment)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        return ((address + alignment - 1) & ~uintptr_t(alignment - 1)) == address;
    }
}

UNIT_TEST_SUITE(StackAllocator)
{
    TEST_FIXTURE(StackAllocatorFixture, AllocateDeallocate_AllocationsSucceed)
    {
        const size_t sizes[] = { 1, 17, 40, 64 };
        for (size_t size : sizes)
        {
            void* ptr = m_Allocator->Allocate(size, 16);
            CHECK(ptr != NULL);
            CHECK_EQUAL(size, m_Allocator->GetAllocatedMemorySize());
            CHECK(m_Allocator->TryDeallocate(ptr));
            CHECK_EQUAL(size_t(0), m_Allocator->GetAllocatedMemorySize());
        }
    }

    TEST_FIXTURE(StackAllocatorFixture, AlignedAllocate_IsAligned)
    {
        const size_t alignments[] = { 2, 4, 8, 16 };
        for (size_t alignment : alignments)
        {
            void* ptr = m_Allocator->Allocate(1, alignment);
            CHECK(IsStackBlockAligned(ptr, alignment));
            CHECK(m_Allocator->TryDeallocate(ptr));
        }
    }

    TEST_FIXTURE(StackAllocatorFixture, OverflowAllocation_GoesToHeap)
    {
        const size_t expected[] = { 200, 400, 400 };
        void* ptr = NULL;
        for (size_t allocated : expected)
        {
            ptr = m_Allocator->Allocate(200, 16);
            CHECK(ptr != NULL);
            CHECK(m_Allocator->Contains(ptr));
            CHECK_EQUAL(allocated, m_Allocator->GetAllocatedMemorySize());
        }
        m_Allocator->Deallocate(ptr);
        CHECK_EQUAL(size_t(400), m_Allocator->GetAllocatedMemorySize());
        m_Allocator->FreeAllAllocations();
    }

    TEST_FIXTURE(StackAllocatorFixture, FrameMaintance_DetectsLeaks)
    {
        void* ptr = m_Allocator->Allocate(16, 16);
        m_Allocator->FrameMaintenance(false);
        m_Allocator->Deallocate(ptr);
    }

    TEST_FIXTURE(StackAllocatorFixture, FreeAllAllocations_ClearsAllActiveStackAllocations)
    {
        void* first = m_Allocator->Allocate(16, 16);
        CHECK_EQUAL(size_t(32), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(32), StackUsage());
        void* middle = m_Allocator->Allocate(16, 16);
        CHECK_EQUAL(size_t(64), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(64), StackUsage());
        void* last = m_Allocator->Allocate(16, 16);
        CHECK_EQUAL(size_t(96), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(96), StackUsage());
        (void)first;
        (void)last;

        CHECK(m_Allocator->TryDeallocate(middle));
        CHECK_EQUAL(size_t(64), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(96), StackUsage());

        m_Allocator->FreeAllAllocations();
        CHECK_EQUAL(size_t(0), m_Allocator->GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), StackUsage());

        void* ptr = m_Allocator->Allocate(16, 16);
        CHECK_EQUAL(size_t(32), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(32), StackUsage());
        CHECK(m_Allocator->TryDeallocate(ptr));
        CHECK_EQUAL(size_t(0), m_Allocator->GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), StackUsage());
    }

    TEST_FIXTURE(StackAllocatorFixture, FreeAllAllocations_LeakHeapAllocation_PrintsError)
    {
        for (size_t expected = 32; expected <= 96; expected += 32)
        {
            m_Allocator->Allocate(16, 16);
            CHECK_EQUAL(expected, AllocatedAndBookKeeping());
            CHECK_EQUAL(expected, StackUsage());
        }
        void* heapAlloc = m_Allocator->Allocate(512, 16);
        CHECK_EQUAL(size_t(96), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(96), StackUsage());

        m_Allocator->FreeAllAllocations();
        CHECK(m_Allocator->TryDeallocate(heapAlloc));
    }

    TEST_FIXTURE(StackAllocatorFixture, DeallocationMidStack_StackUsageIsUnchanged)
    {
        void* a = m_Allocator->Allocate(16, 16);
        void* b = m_Allocator->Allocate(16, 16);
        void* c = m_Allocator->Allocate(16, 16);
        void* d = m_Allocator->Allocate(16, 16);
        CHECK(a != NULL && b != NULL && c != NULL && d != NULL);
        CHECK_EQUAL(size_t(128), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(128), StackUsage());

        CHECK(m_Allocator->TryDeallocate(b));
        CHECK_EQUAL(size_t(96), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(128), StackUsage());
        CHECK(m_Allocator->TryDeallocate(c));
        CHECK_EQUAL(size_t(64), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(128), StackUsage());
        CHECK(m_Allocator->TryDeallocate(d));
        CHECK_EQUAL(size_t(32), AllocatedAndBookKeeping());
        CHECK_EQUAL(size_t(32), StackUsage());
        CHECK(m_Allocator->TryDeallocate(a));
        CHECK_EQUAL(size_t(0), m_Allocator->GetAllocatedMemorySize());
        CHECK_EQUAL(size_t(0), StackUsage());
    }
}

UNIT_TEST_SUITE(StackAllocatorEdges)
{
    struct EdgeFixture : StackAllocatorFixture
    {
        static void Record(const void* userPtr, size_t size, void* const*, size_t, const BaseAllocator::AllocationReportingData& data)
        {
            walked[walkedCount] = userPtr;
            walkedSizes[walkedCount] = size;
            walkedOverheads[walkedCount] = data.overhead;
            ++walkedCount;
        }

        static const void* walked[8];
        static size_t walkedSizes[8];
        static uint32_t walkedOverheads[8];
        static int walkedCount;
    };
    const void* EdgeFixture::walked[8];
    size_t EdgeFixture::walkedSizes[8];
    uint32_t EdgeFixture::walkedOverheads[8];
    int EdgeFixture::walkedCount = 0;

    TEST_FIXTURE(StackAllocatorFixture, Reallocate_TopGrowsInPlace_LowerAllocationMoves)
    {
        char* lower = static_cast<char*>(m_Allocator->Allocate(32, 16));
        char* top = static_cast<char*>(m_Allocator->Allocate(32, 16));
        memset(lower, 0x11, 32);
        memset(top, 0x22, 32);

        CHECK_EQUAL(static_cast<void*>(top), m_Allocator->Reallocate(top, 100, 16));
        CHECK_EQUAL(size_t(100), m_Allocator->GetPtrSize(top));
        CHECK_EQUAL(size_t(132), m_Allocator->GetAllocatedMemorySize());

        char* moved = static_cast<char*>(m_Allocator->Reallocate(lower, 64, 16));
        CHECK(moved != lower);
        CHECK_EQUAL(0x11, int(moved[31]));
        CHECK_EQUAL(size_t(164), m_Allocator->GetAllocatedMemorySize());

        // Growing past the block end moves the top to the overflow label.
        char* overflowed = static_cast<char*>(m_Allocator->Reallocate(moved, 1000, 16));
        CHECK(m_Allocator->IsOverflowAllocation(overflowed));
        CHECK_EQUAL(0x11, int(overflowed[31]));
        m_Allocator->Deallocate(overflowed);
        m_Allocator->Deallocate(top);
        CHECK_EQUAL(size_t(0), m_Allocator->GetAllocatedMemorySize());
        CHECK_NULL(m_Allocator->GetTopAllocation());
    }

    TEST_FIXTURE(StackAllocatorFixture, SetRequestedSize_WithLiveAllocations_WaitsForAnEmptyStack)
    {
        void* live = m_Allocator->Allocate(16, 16);
        m_Allocator->SetRequestedSize(4096);
        m_Allocator->FrameMaintenance(false);
        CHECK_EQUAL(size_t(512), m_Allocator->GetBlockSize());
        m_Allocator->Deallocate(live);
        m_Allocator->FrameMaintenance(false);
        CHECK_EQUAL(size_t(4096), m_Allocator->GetBlockSize());
        CHECK_EQUAL(size_t(4096), m_Allocator->GetReservedMemorySize());
        // Requests now fit that overflowed before.
        void* large = m_Allocator->Allocate(2000, 16);
        CHECK(!m_Allocator->IsOverflowAllocation(large));
        m_Allocator->Deallocate(large);
    }

    TEST_FIXTURE(EdgeFixture, Walk_ReportsLiveStackAllocationsFromTheTopDown)
    {
        void* a = m_Allocator->Allocate(10, 16);
        void* b = m_Allocator->Allocate(20, 16);
        void* c = m_Allocator->Allocate(30, 16);
        m_Allocator->Deallocate(b);
        walkedCount = 0;
        m_Allocator->WalkAllocations(Record, nullptr, nullptr);
        CHECK_EQUAL(2, walkedCount);
        CHECK_EQUAL(c, walked[0]);
        CHECK_EQUAL(size_t(30), walkedSizes[0]);
        CHECK_EQUAL(a, walked[1]);
        CHECK_EQUAL(16u, walkedOverheads[1]);
        m_Allocator->Deallocate(c);
        m_Allocator->Deallocate(a);
        CHECK(!m_Allocator->Contains(a));
    }
}

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Core/AllocPtr.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"

// The labelled allocation macros, until the memory manager's header has them.
#ifndef OZMAR_NEW
#define OZMAR_NEW(type, label) new (label, alignof(type), __FILE__, __LINE__) type
#endif
#ifndef OZMAR_MALLOC
#define OZMAR_MALLOC(label, size) malloc_internal(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__)
#endif

UNIT_TEST_SUITE(AllocPtr)
{
    struct MyStruct
    {
        MyStruct() : d(1.0), i(10) {}
        double d;
        int i;
    };

    class MyClassA
    {
    public:
        virtual ~MyClassA() {}
        int a = 1;
    };

    class MyClassB : public MyClassA
    {
    public:
        double b[4] = { 1.0, 2.0, 3.0, 4.0 };
    };

    void myDeleteFunction(MyStruct* pointer)
    {
        if (pointer != nullptr)
            delete pointer;
    }

    core::AllocPtr<MyStruct, core::OzmarFreePolicy<MyStruct> > CreateMyStruct(int count)
    {
        MyStruct* elements = static_cast<MyStruct*>(OZMAR_MALLOC(kMemTest, count * sizeof(MyStruct)));
        for (int i = 0; i < count; ++i)
        {
            elements[i].d = double(i);
            elements[i].i = i;
        }
        return core::AllocPtr<MyStruct, core::OzmarFreePolicy<MyStruct> >(elements, kMemTest);
    }

    // Proves that every block a test allocated was returned. The memory
    // manager has no allocation log yet, so the fixture compares the live
    // block counts of its allocators (the calling thread's temporary
    // allocator included) before and after.
    class AllocPtrFixture
    {
    public:
        AllocPtrFixture() : m_BlocksAtStart(0), m_BlocksAtEnd(0) {}

        void BeginTrackingAllocations() { m_BlocksAtStart = CountLiveBlocks(); }
        void EndTrackingAllocations() { m_BlocksAtEnd = CountLiveBlocks(); }
        bool HasNoAllocationRemaining() const { return m_BlocksAtEnd == m_BlocksAtStart; }

    private:
        static size_t CountLiveBlocks()
        {
            MemoryManager& manager = GetMemoryManager();
            void* probe = malloc_internal(16, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            BaseAllocator* const temporary = manager.GetAllocatorContainingPtr(probe);
            free_alloc_internal(probe, kMemTempAlloc);

            size_t blocks = 0;
            bool temporaryCounted = false;
            const int count = manager.GetAllocatorCount();
            for (int i = 0; i < count; ++i)
            {
                BaseAllocator* const allocator = manager.GetAllocatorAtIndex(i);
                if (allocator == nullptr)
                    continue;
                blocks += allocator->GetNumberOfAllocations();
                temporaryCounted |= allocator == temporary;
            }
            if (temporary != nullptr && !temporaryCounted)
                blocks += temporary->GetNumberOfAllocations();
            return blocks;
        }

        size_t m_BlocksAtStart;
        size_t m_BlocksAtEnd;
    };

    TEST(CanSafelyDeleteNULL)
    {
        core::AllocPtr<int> intPtr(nullptr);
        CHECK(intPtr.IsNull());
        intPtr.Delete();
        CHECK(intPtr.IsNull());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryAllocatedWithNew)
    {
        BeginTrackingAllocations();
        core::AllocPtr<int> intPtr(new int(10));
        CHECK_EQUAL(10, *intPtr);
        intPtr.Delete();
        CHECK(intPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryAllocatedWithOZMAR_MALLOC)
    {
        BeginTrackingAllocations();
        core::AllocPtr<int, core::OzmarFreePolicy<int> > intPtr(static_cast<int*>(OZMAR_MALLOC(kMemTempAlloc, 40)), kMemTempAlloc);
        for (int i = 0; i < 10; ++i)
            intPtr[i] = i;
        for (int i = 0; i < 10; ++i)
            CHECK_EQUAL(i, intPtr[i]);
        intPtr.Delete();
        CHECK(intPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryAllocatedWithOZMAR_NEW)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, core::OzmarDeletePolicy<MyStruct> > myStructPtr(OZMAR_NEW(MyStruct, kMemTempAlloc),
            core::OzmarDeletePolicy<MyStruct>(kMemTempAlloc));
        CHECK_EQUAL(1.0f, myStructPtr->d);
        CHECK_EQUAL(10, myStructPtr->i);
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryAllocatedFromAnotherScopeWithOzmarFreePolicy)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, core::OzmarFreePolicy<MyStruct> > myStructPtr = CreateMyStruct(10);
        for (int i = 0; i < 10; ++i)
        {
            CHECK_EQUAL(double(i), myStructPtr[i].d);
            CHECK_EQUAL(i, myStructPtr[i].i);
        }
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryAllocatedWithOzmarDeleteMemTestPolicy)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, core::OzmarDeleteMemTestPolicy<MyStruct> > myStructPtr(OZMAR_NEW(MyStruct, kMemTest));
        CHECK_EQUAL(1.0f, myStructPtr->d);
        CHECK_EQUAL(10, myStructPtr->i);
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryFromLValueReferenceToFunctionObject)
    {
        BeginTrackingAllocations();
        core::OzmarFreePolicy<int> deleter(kMemTest);
        core::AllocPtr<int, core::OzmarFreePolicy<int> > intPtr(static_cast<int*>(OZMAR_MALLOC(kMemTest, 40)), deleter);
        for (int i = 0; i < 10; ++i)
            intPtr[i] = i;
        for (int i = 0; i < 10; ++i)
            CHECK_EQUAL(i, intPtr[i]);
        intPtr.Delete();
        CHECK(intPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryFromLValueReferenceToFunction)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, void (*)(MyStruct*)> myStructPtr(new MyStruct, myDeleteFunction);
        CHECK_EQUAL(1.0f, myStructPtr->d);
        CHECK_EQUAL(10, myStructPtr->i);
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryFromOzmarNew)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, core::OzmarDeletePolicy<MyStruct> > myStructPtr = OzmarNew<MyStruct>(kMemTest);
        CHECK_EQUAL(1.0f, myStructPtr->d);
        CHECK_EQUAL(10, myStructPtr->i);
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteMemoryFromOzmarMalloc)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyStruct, core::OzmarFreePolicy<MyStruct> > myStructPtr = OzmarMalloc<MyStruct>(kMemTest, 10);
        for (int i = 0; i < 10; ++i)
        {
            myStructPtr[i].d = 0.0;
            myStructPtr[i].i = i;
        }
        for (int i = 0; i < 10; ++i)
        {
            CHECK_EQUAL(0.0, myStructPtr[i].d);
            CHECK_EQUAL(i, myStructPtr[i].i);
        }
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteVoidPointer)
    {
        BeginTrackingAllocations();
        core::AllocPtr<void, core::OzmarFreePolicy<void> > myStructPtr(OZMAR_MALLOC(kMemTest, 40), kMemTest);
        CHECK(!myStructPtr.IsNull());
        myStructPtr.Delete();
        CHECK(myStructPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }

    TEST_FIXTURE(AllocPtrFixture, CanDeleteDownCastedPointer)
    {
        BeginTrackingAllocations();
        core::AllocPtr<MyClassA, core::OzmarDeleteMemTestPolicy<MyClassA> > myClassAPtr(OZMAR_NEW(MyClassB, kMemTest));
        CHECK(!myClassAPtr.IsNull());
        myClassAPtr.Delete();
        CHECK(myClassAPtr.IsNull());
        EndTrackingAllocations();
        CHECK(HasNoAllocationRemaining());
    }
}

PERFORMANCE_TEST_SUITE(AllocPtr)
{
    void myFreeMemTempAlloc(int* pointer)
    {
        if (pointer != nullptr)
            free_alloc_internal(pointer, kMemTempAlloc);
    }

    // The allocate-check-release cycle of 50 small blocks, with the slot
    // type and its filling and releasing supplied by Slots.
    template<typename Slots>
    void RunCycle()
    {
        typename Slots::Slot slots[50];
        size_t sizes[3] = { 128, 504, 1058 };
        void* blocks[3];
        for (int i = 0; i < 3; ++i)
            blocks[i] = malloc_internal(PreventOptimization(sizes[i]), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        {
            PERFORMANCE_TEST_LOOP(1000, -1)
            {
                for (unsigned int j = 0; j < 50; ++j)
                {
                    int* block = static_cast<int*>(malloc_internal(4, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
                    Slots::Fill(slots[j], PreventOptimization(block));
                    *Slots::Pointer(slots[j]) = int(j);
                }
                for (unsigned int j = 0; j < 50; ++j)
                {
                    CHECK_EQUAL(j, *Slots::Pointer(slots[j]));
                    Slots::Release(PreventOptimization(slots[j]));
                }
            }
        }
        for (int i = 2; i >= 0; --i)
            free_alloc_internal(blocks[i], kMemTempAlloc);
    }

    struct RawSlots
    {
        typedef int* Slot;
        static void Fill(Slot& slot, int* block) { slot = block; }
        static int* Pointer(Slot& slot) { return slot; }
        static void Release(Slot& slot) { free_alloc_internal(slot, kMemTempAlloc); }
    };

    struct EmptyDeleterSlots
    {
        typedef core::AllocPtr<int, core::OzmarFreeMemTempPolicy<int> > Slot;
        static_assert(sizeof(Slot) == sizeof(int*), "a deleter without state takes no room");
        static void Fill(Slot& slot, int* block) { slot = Slot(block); }
        static int* Pointer(Slot& slot) { return slot.Get(); }
        static void Release(Slot& slot) { slot.Delete(); }
    };

    struct NonEmptyDeleterSlots
    {
        typedef core::AllocPtr<int, core::OzmarFreePolicy<int> > Slot;
        static void Fill(Slot& slot, int* block) { slot = Slot(block, core::OzmarFreePolicy<int>(kMemTempAlloc)); }
        static int* Pointer(Slot& slot) { return slot.Get(); }
        static void Release(Slot& slot) { slot.Delete(); }
    };

    struct FunctionDeleterSlots
    {
        typedef core::AllocPtr<int, void (*)(int*)> Slot;
        static void Fill(Slot& slot, int* block) { slot = Slot(block, myFreeMemTempAlloc); }
        static int* Pointer(Slot& slot) { return slot.Get(); }
        static void Release(Slot& slot) { slot.Delete(); }
    };

    TEST_WITH_ATTRIBUTES(int_kMemTempAlloc, TestAttributes::KnownFailure(1091207, "Warnings on editor platforms"))
    {
        RunCycle<RawSlots>();
    }

    TEST_WITH_ATTRIBUTES(AllocPtr_EmptyDeleter_kMemTempAlloc, TestAttributes::KnownFailure(1091207, "Warnings on editor platforms"))
    {
        RunCycle<EmptyDeleterSlots>();
    }

    TEST_WITH_ATTRIBUTES(AllocPtr_NonEmptyDeleter_kMemTempAlloc, TestAttributes::KnownFailure(1091207, "Warnings on editor platforms"))
    {
        RunCycle<NonEmptyDeleterSlots>();
    }

    TEST_WITH_ATTRIBUTES(AllocPtr_FunctionDeleter_kMemTempAlloc, TestAttributes::KnownFailure(1091207, "Warnings on editor platforms"))
    {
        RunCycle<FunctionDeleterSlots>();
    }
}

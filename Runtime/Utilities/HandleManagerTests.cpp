#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/HandleManager.h"

#include <vector>

UNIT_TEST_SUITE(HandleManager)
{
    struct ManagerFixture
    {
        ManagerFixture()
            : handle(manager.Allocate())
        {
        }

        HandleManager manager;
        int handle;
    };

    struct BitSetFixture
    {
        BitSetFixture()
            : bitSetFalse(manager, false)
            , bitSetTrue(manager, true)
            , handle(manager.Allocate())
        {
        }

        HandleManager manager;
        HandleIndexedBitSet bitSetFalse;
        HandleIndexedBitSet bitSetTrue;
        int handle;
    };

    struct CountedBitSetFixture
    {
        CountedBitSetFixture()
            : bitSetFalse(manager, false)
            , bitSetTrue(manager, true)
            , handle(manager.Allocate())
        {
        }

        HandleManager manager;
        HandleIndexedCountedBitSet bitSetFalse;
        HandleIndexedCountedBitSet bitSetTrue;
        int handle;
    };

    struct PodArrayFixture
    {
        PodArrayFixture()
            : podArray(manager, 3, 4)
            , handle(manager.Allocate())
        {
        }

        HandleManager manager;
        HandleIndexedPodArray<int> podArray;
        int handle;
    };

    void InitialFreeCountAndReuseDelays(Testing::TestCaseEmitter<int, int>& emitter)
    {
        emitter.WithValues(0, 1);
        emitter.WithValues(0, 5);
        emitter.WithValues(0, 10);
        emitter.WithValues(0, 50);
        emitter.WithValues(5, 5);
        emitter.WithValues(5, 10);
        emitter.WithValues(5, 50);
        emitter.WithValues(10, 10);
        emitter.WithValues(10, 50);
        emitter.WithValues(50, 50);
    }

    void AllocateAndFree(HandleManager& manager, int count)
    {
        std::vector<int> handles(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            handles[size_t(i)] = manager.Allocate();
        for (int i = 0; i < count; ++i)
            manager.Free(handles[size_t(i)]);
    }

    TEST_FIXTURE(ManagerFixture, ValidHandlesEnd_WhenHandleAllocated_IsGreater)
    {
        CHECK(handle < manager.ValidHandlesEnd());
    }

    TEST_FIXTURE(ManagerFixture, IsInValidHandleRange_WhenHandleEqualsInvalidHandle_IsFalse)
    {
        CHECK(!manager.IsInValidHandleRange(manager.kInvalidHandle));
    }

    TEST_FIXTURE(ManagerFixture, IsInValidHandleRange_WhenHandleIsNegative_IsFalse)
    {
        CHECK(!manager.IsInValidHandleRange(-2));
    }

    TEST_FIXTURE(ManagerFixture, IsInValidHandleRange_WhenHandleEqualsValidHandlesEnd_IsFalse)
    {
        CHECK(!manager.IsInValidHandleRange(manager.ValidHandlesEnd()));
    }

    TEST_FIXTURE(ManagerFixture, IsInValidHandleRange_WhenHandleAllocated_IsTrue)
    {
        CHECK(manager.IsInValidHandleRange(handle));
    }

    TEST_FIXTURE(ManagerFixture, IsInValidHandleRange_WhenHandleFreed_IsTrue)
    {
        manager.Free(handle);
        CHECK(manager.IsInValidHandleRange(handle));
    }

    TEST_FIXTURE(ManagerFixture, IsValidHandle_WhenHandleEqualsInvalidHandle_IsFalse)
    {
        CHECK(!manager.IsValidHandle(manager.kInvalidHandle));
    }

    TEST_FIXTURE(ManagerFixture, IsValidHandle_WhenHandleIsNegative_IsFalse)
    {
        CHECK(!manager.IsValidHandle(-2));
    }

    TEST_FIXTURE(ManagerFixture, IsValidHandle_WhenHandleEqualsValidHandlesEnd_IsFalse)
    {
        CHECK(!manager.IsValidHandle(manager.ValidHandlesEnd()));
    }

    TEST_FIXTURE(ManagerFixture, IsValidHandle_WhenHandleAllocated_IsTrue)
    {
        CHECK(manager.IsValidHandle(handle));
    }

    TEST_FIXTURE(ManagerFixture, IsValidHandle_WhenHandleFreed_IsFalse)
    {
        manager.Free(handle);
        CHECK(!manager.IsValidHandle(handle));
    }

    TEST_FIXTURE(ManagerFixture, Allocate_DoesNotReuseAllocatedHandle)
    {
        const int first = manager.Allocate();
        const int second = manager.Allocate();
        CHECK_NOT_EQUAL(first, second);
    }

    TEST_FIXTURE(ManagerFixture, Allocate_ReusesFreedHandle)
    {
        const int h = manager.Allocate();
        manager.Free(h);
        CHECK_EQUAL(h, manager.Allocate());
    }

    PARAMETRIC_TEST_FIXTURE(ManagerFixture, SetReuseDelay_PreventsAllocatingRecentlyFreed, InitialFreeCountAndReuseDelays, int initialFreeCount,
        int reuseDelay)
    {
        manager.SetReuseDelay(reuseDelay);
        AllocateAndFree(manager, initialFreeCount);
        std::vector<int> recent(static_cast<size_t>(reuseDelay));
        for (int i = 0; i < reuseDelay; ++i)
            recent[size_t(i)] = manager.Allocate();
        for (int i = 0; i < reuseDelay; ++i)
            manager.Free(recent[size_t(i)]);
        for (int i = 0; i < reuseDelay; ++i)
        {
            const int h = manager.Allocate();
            for (int j = 0; j < reuseDelay; ++j)
                CHECK_NOT_EQUAL(recent[size_t(j)], h);
        }
    }

    PARAMETRIC_TEST_FIXTURE(ManagerFixture, SetReuseDelay_Allocate_ReturnsOldestHandleAfterDelay, InitialFreeCountAndReuseDelays,
        int initialFreeCount, int reuseDelay)
    {
        manager.SetReuseDelay(reuseDelay);
        AllocateAndFree(manager, initialFreeCount);
        std::vector<int> handles(static_cast<size_t>(reuseDelay));
        for (int i = 0; i < reuseDelay; ++i)
            handles[size_t(i)] = manager.Allocate();
        for (int i = 0; i < reuseDelay; ++i)
            manager.Free(handles[size_t(i)]);
        AllocateAndFree(manager, reuseDelay);
        for (int i = 0; i < reuseDelay; ++i)
            CHECK_EQUAL(manager.Allocate(), handles[size_t(i)]);
    }

    PARAMETRIC_TEST_FIXTURE(ManagerFixture, GetUsedHandleCount_ReturnsNumberOfAllocatedHandles, InitialFreeCountAndReuseDelays,
        int initialFreeCount, int reuseDelay)
    {
        manager.SetReuseDelay(reuseDelay);
        AllocateAndFree(manager, initialFreeCount);
        const unsigned int used = manager.GetUsedHandleCount();
        CHECK_EQUAL(1u, used);
        int handles[100];
        for (int i = 0; i < 100; ++i)
        {
            CHECK_EQUAL(used + unsigned(i), manager.GetUsedHandleCount());
            handles[i] = manager.Allocate();
        }
        for (int i = 0; i < 100; ++i)
        {
            CHECK_EQUAL(used + 100u - unsigned(i), manager.GetUsedHandleCount());
            manager.Free(handles[i]);
        }
    }

    TEST_FIXTURE(BitSetFixture, BitSet_WhenHandleAllocated_ValueMatchesInitParameter)
    {
        CHECK(!bitSetFalse.Get(handle));
        CHECK(bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(BitSetFixture, BitSet_WhenHandleFreed_ValueIsFalse)
    {
        manager.Free(handle);
        CHECK(!bitSetFalse.Get(handle));
        CHECK(!bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(BitSetFixture, BitSet_SetValueCanBeRetrieved)
    {
        bitSetFalse.Set(handle, true);
        bitSetTrue.Set(handle, false);
        CHECK(bitSetFalse.Get(handle));
        CHECK(!bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenHandleAllocated_ValueMatchesInitParameter)
    {
        CHECK(!bitSetFalse.Get(handle));
        CHECK(bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenHandleFreed_ValueIsFalse)
    {
        manager.Free(handle);
        CHECK(!bitSetFalse.Get(handle));
        CHECK(!bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_SetValueCanBeRetrieved)
    {
        bitSetFalse.Set(handle, true);
        bitSetTrue.Set(handle, false);
        CHECK(bitSetFalse.Get(handle));
        CHECK(!bitSetTrue.Get(handle));
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_AllocateUpdatesCount)
    {
        CHECK_EQUAL(0u, bitSetFalse.GetCount());
        CHECK_EQUAL(1u, bitSetTrue.GetCount());
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_FreeUpdatesCount)
    {
        manager.Free(handle);
        CHECK_EQUAL(0u, bitSetFalse.GetCount());
        CHECK_EQUAL(0u, bitSetTrue.GetCount());
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenValueChangesFromFalseToTrue_CountIncreases)
    {
        bitSetFalse.Set(handle, true);
        CHECK_EQUAL(1u, bitSetFalse.GetCount());
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenValueChangesFromTrueToFalse_CountDecreases)
    {
        bitSetTrue.Set(handle, false);
        CHECK_EQUAL(0u, bitSetTrue.GetCount());
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenValueChangesFromFalseToFalse_CountDoesntChange)
    {
        bitSetFalse.Set(handle, false);
        CHECK_EQUAL(0u, bitSetFalse.GetCount());
    }

    TEST_FIXTURE(CountedBitSetFixture, CountedBitSet_WhenValueChangesFromTrueToTrue_CountDoesntChange)
    {
        bitSetTrue.Set(handle, true);
        CHECK_EQUAL(1u, bitSetTrue.GetCount());
    }

    TEST_FIXTURE(PodArrayFixture, PodArray_WhenHandleAllocated_ValueMatchesInitParameter)
    {
        CHECK_EQUAL(3, podArray[handle]);
    }

    TEST_FIXTURE(PodArrayFixture, PodArray_WhenHandleFreed_ValueMatchesFreeParameter)
    {
        manager.Free(handle);
        CHECK_EQUAL(4, podArray[handle]);
    }

    TEST_FIXTURE(PodArrayFixture, PodArray_SetValueCanBeRetrieved)
    {
        podArray[handle] = 76;
        CHECK_EQUAL(76, podArray[handle]);
    }
}

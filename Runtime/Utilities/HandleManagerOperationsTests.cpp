#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/HandleManager.h"

#include <set>
#include <vector>

// HandleManager beyond its suite: growth of the side tables, late
// registration, unregistering, clearing and bad frees.
UNIT_TEST_SUITE(HandleManagerOperations)
{
    TEST(SideTables_FollowManyHandles)
    {
        HandleManager manager;
        HandleIndexedCountedBitSet counted(manager, true);
        HandleIndexedPodArray<short> values(manager, 7, -1);
        std::vector<int> handles;
        for (int i = 0; i < 1000; ++i)
        {
            handles.push_back(manager.Allocate());
            values[handles.back()] = short(i);
        }
        CHECK_EQUAL(1000u, counted.GetCount());
        for (int i = 0; i < 1000; i += 2)
            manager.Free(handles[size_t(i)]);
        CHECK_EQUAL(500u, counted.GetCount());
        for (int i = 1; i < 1000; i += 2)
        {
            CHECK(counted.Get(handles[size_t(i)]));
            CHECK_EQUAL(i, int(values[handles[size_t(i)]]));
        }
        CHECK_EQUAL(-1, int(values[handles[0]]));
        CHECK_EQUAL(500u, manager.GetUsedHandleCount());
    }

    TEST(RegisteringAfterHandlesExist_GivesStorageAtOnce)
    {
        HandleManager manager;
        const int first = manager.Allocate();
        manager.Allocate();
        manager.Allocate();
        HandleIndexedBitSet bits(manager, true);
        HandleIndexedPodArray<int> values(manager, 5, 9);
        CHECK(!bits.Get(first));
        CHECK_EQUAL(9, values[first]);
        const int next = manager.Allocate();
        CHECK(bits.Get(next));
        CHECK_EQUAL(5, values[next]);
    }

    TEST(Unregistering_MovesTheLastRegistrationIntoThePlace)
    {
        HandleManager manager;
        HandleIndexedBitSet* first = new HandleIndexedBitSet(manager, true);
        HandleIndexedCountedBitSet second(manager, true);
        HandleIndexedBitSet third(manager, false);
        const int h = manager.Allocate();
        delete first;
        const int h2 = manager.Allocate();
        CHECK(second.Get(h2));
        CHECK(!third.Get(h2));
        manager.Free(h);
        CHECK_EQUAL(1u, second.GetCount());
    }

    TEST(ClearHandles_StartsOverKeepingTheTables)
    {
        HandleManager manager;
        HandleIndexedPodArray<int> values(manager, 1, 2);
        for (int i = 0; i < 10; ++i)
            manager.Allocate();
        manager.Free(3);
        manager.ClearHandles();
        CHECK_EQUAL(0, manager.ValidHandlesEnd());
        CHECK_EQUAL(0u, manager.GetUsedHandleCount());
        CHECK_EQUAL(0, manager.Allocate());
        CHECK_EQUAL(1, values[0]);
    }

    TEST(Free_OfAHandleNeverAllocated_IsReportedAndIgnored)
    {
        HandleManager manager;
        HandleIndexedBitSet bits(manager, true);
        manager.Allocate();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "was never allocated");
        manager.Free(5);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "was never allocated");
        manager.Free(HandleManager::kInvalidHandle);
        CHECK_EQUAL(1u, manager.GetUsedHandleCount());
        CHECK_EQUAL(1, manager.Allocate());
    }

    TEST(ReuseDelay_CyclesThroughDelayPlusOneHandles)
    {
        HandleManager manager;
        manager.SetReuseDelay(3);
        std::set<int> seen;
        for (int i = 0; i < 100; ++i)
        {
            const int h = manager.Allocate();
            seen.insert(h);
            manager.Free(h);
        }
        CHECK_EQUAL(4u, seen.size());
        CHECK_EQUAL(4, manager.ValidHandlesEnd());
    }

    TEST(SetHandleArrayInvalid_FillsMinusOne)
    {
        int handles[5] = { 1, 2, 3, 4, 5 };
        HandleManager::SetHandleArrayInvalid(handles, 4);
        CHECK_EQUAL(-1, handles[0]);
        CHECK_EQUAL(-1, handles[3]);
        CHECK_EQUAL(5, handles[4]);
    }
}

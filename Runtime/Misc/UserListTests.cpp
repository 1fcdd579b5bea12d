#include "Runtime/Testing/Testing.h"

#include "Runtime/Misc/UserList.h"

UNIT_TEST_SUITE(UserList)
{
    TEST(UserList_BasicUserList)
    {
        UserList listsA[10];
        UserList listsB[20];
        UserList listsC[30];
        UserListNode nodesD[30];

        for (int i = 0; i < 30; ++i)
        {
            if (i % 3 == 1)
                listsC[i].AddUser(nodesD[i]);
        }
        for (int i = 0; i < 10; ++i)
        {
            for (int j = 0; j < 20; ++j)
            {
                if ((i + j) % 3 == 0)
                    listsA[i].AddUser(listsB[j]);
            }
        }
        for (int i = 0; i < 20; ++i)
        {
            for (int j = 0; j < 30; ++j)
            {
                if ((i + j) % 5 == 0)
                    listsB[i].AddUser(listsC[j]);
            }
        }
        for (int i = 0; i < 30; ++i)
        {
            if (i % 3 == 2)
                listsC[i].AddUser(nodesD[i]);
        }

        listsA[8].Clear();
        listsA[6].Clear();
        listsA[4].Clear();
        listsA[2].Clear();
        listsA[0].Clear();
        for (int i = 0; i < 30; ++i)
        {
            if (i % 4 == 0)
                nodesD[i].Clear();
        }
        for (int i = 0; i < 20; ++i)
            listsB[i].Clear();

        for (int i = 0; i < 10; ++i)
            CHECK_EQUAL(0u, listsA[i].size());
        for (int c = 0; c < 30; ++c)
        {
            if (c % 3 == 0 || c % 4 == 0)
            {
                CHECK_EQUAL(0u, listsC[c].size());
                CHECK(!nodesD[c].IsConnected());
            }
            else
            {
                CHECK_EQUAL(1u, listsC[c].size());
                CHECK(nodesD[c].IsConnected());
            }
        }

        for (UserList& list : listsA)
            list.Clear();
        for (UserList& list : listsB)
            list.Clear();
        for (UserList& list : listsC)
            list.Clear();
    }
}

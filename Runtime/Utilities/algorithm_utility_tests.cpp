#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/BinarySearch.h"

UNIT_TEST_SUITE(AlgorithmUtility)
{
    TEST(BinarySearch)
    {
        int values[5] = { 0, 1, 2, 3, 4 };
        int* found = BinarySearch(values, values + 5, 4);
        CHECK_NOT_NULL(found);
        if (found != nullptr)
            CHECK_EQUAL(4, *found);
        found = BinarySearch(values, values + 5, 0);
        CHECK_NOT_NULL(found);
        if (found != nullptr)
            CHECK_EQUAL(0, *found);
        CHECK_NULL(BinarySearch(values, values + 4, 4));
        CHECK_NULL(BinarySearch(values, values + 3, 4));
    }
}

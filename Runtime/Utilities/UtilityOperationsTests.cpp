#include "Runtime/Utilities/Utility.h"

#include "Runtime/Testing/Testing.h"

#include <limits.h>

// Rounding and search edges beyond the Utility suite: negative values,
// multiples that are no multiple, counts that are no count.
UNIT_TEST_SUITE(UtilityOperations)
{
    TEST(RoundUpMultiple_RoundsTowardsPlusInfinityAndLeavesValueForNonPositiveMultiples)
    {
        struct Case
        {
            int value;
            int multiple;
            int expected;
        };
        const Case cases[] = {
            { -5, 4, -4 }, { -4, 4, -4 }, { -3, 4, 0 }, { 5, 0, 5 }, { 5, -4, 5 }, { INT_MIN, 1, INT_MIN }, { INT_MIN, -1, INT_MIN }, { INT_MAX, 1, INT_MAX },
        };
        for (const Case& testCase : cases)
            CHECK_EQUAL(testCase.expected, RoundUpMultiple(testCase.value, testCase.multiple));
    }

    TEST(FindIndexOfValueInArrayUnique_NonPositiveCount_ReadsNothing)
    {
        const int values[] = { 7 };
        CHECK_EQUAL(-1, FindIndexOfValueInArrayUnique(values, 0, 7));
        CHECK_EQUAL(-1, FindIndexOfValueInArrayUnique(values, -3, 7));
        CHECK_EQUAL(-1, FindIndexOfValueInArrayUnique(nullptr, 0, 7));
    }
}

#include "Runtime/Shaders/FastPropertyName.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(FastPropertyName)
{
    TEST(Init_SameNameSameIdentifier_NewNamesTheNextOne_NullNone)
    {
        const int first = Glintwork::FastPropertyName("_FastPropertyNameTests_A").index;
        CHECK(first >= 0);
        CHECK_EQUAL(first, Glintwork::FastPropertyName("_FastPropertyNameTests_A").index);
        CHECK_EQUAL(first + 1, Glintwork::FastPropertyName("_FastPropertyNameTests_B").index);
        CHECK_EQUAL(first, Glintwork::FastPropertyName("_FastPropertyNameTests_A").index);

        Glintwork::FastPropertyName none;
        CHECK(!none.IsValid());
        none.Init(nullptr);
        CHECK_EQUAL(-1, none.index);
    }
}

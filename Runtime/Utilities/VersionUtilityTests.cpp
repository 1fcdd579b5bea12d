#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/VersionUtility.h"

UNIT_TEST_SUITE(VersionUtility)
{
    TEST(CompareVersionStrings_Works)
    {
        CHECK(CompareVersionStrings("", "") == 0);
        CHECK(CompareVersionStrings("asdf", "bsdf") == 0);
        CHECK(CompareVersionStrings("1.2.3.4.5.123", "1.2.3.4.5.1234") == 0);
        CHECK(CompareVersionStrings("1.2.a", "1.2.b") == 0);
        CHECK(CompareVersionStrings("1.2f", "1.3g") < 0);
        CHECK(CompareVersionStrings("1.2", "1.2.3") < 0);
        CHECK(CompareVersionStrings("1", "2") < 0);
        CHECK(CompareVersionStrings("1231", "1") > 0);
        CHECK(CompareVersionStrings("-1.2", "-1.21") < 0);
        CHECK(CompareVersionStrings("1.2.3.4.5", "1.2.3.4.51") < 0);
        CHECK(CompareVersionStrings("1.2.3.4.52", "1.2.3.4.5") > 0);
    }
}

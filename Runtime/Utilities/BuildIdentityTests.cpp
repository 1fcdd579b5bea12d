#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/BuildIdentity.h"

#include <string>

UNIT_TEST_SUITE(BuildIdentity)
{
    TEST(FullVersionNoSpaces_IsTheFullVersionWithoutSpaces)
    {
        std::string expected;
        for (const char* c = GetOzmarBuildFullVersion(); *c != '\0'; ++c)
        {
            if (*c != ' ')
                expected += *c;
        }
        CHECK_EQUAL(expected, std::string(GetOzmarBuildFullVersionNoSpaces()));
        CHECK(std::string(GetOzmarBuildFullVersion()).find(' ') != std::string::npos);
    }

    TEST(Texts_AreStaticAndNotEmpty)
    {
        CHECK(GetOzmarBuildBranchName() == GetOzmarBuildBranchName());
        CHECK(GetOzmarBuildBranchName()[0] != '\0');
        CHECK(GetOzmarBuildFullVersion()[0] != '\0');
    }

    TEST(BuildTime_IsStampedAfter2024)
    {
        // 2024-01-01 00:00 UTC: a build without a stamp would report 0.
        CHECK(GetOzmarBuildTimeSinceEpoch() >= 1704067200u);
    }
}

#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/OzmarVersion.h"
#include "Runtime/Utilities/VersionUtility.h"

// Version parsing and numeric comparison beyond their suites.
UNIT_TEST_SUITE(VersionOperations)
{
    struct FieldCase
    {
        const char* text;
        int major, minor, revision, releaseType, build;
    };

    TEST(OzmarVersion_ReadsTheFields)
    {
        const FieldCase cases[] = {
            { "2018.2.0a8", 2018, 2, 0, OzmarVersion::kAlpha, 8 },
            { "5.6.2p3", 5, 6, 2, OzmarVersion::kPatch, 3 },
            { "5.4.0x1", 5, 4, 0, OzmarVersion::kExperimental, 0 },
            { "7", 7, 0, 0, OzmarVersion::kFinal, 0 },
            { "", 0, 0, 0, OzmarVersion::kFinal, 0 },
            { "3.2.1b7-extra", 3, 2, 1, OzmarVersion::kBeta, 7 },
            { "99999999999.1", 2147483647, 1, 0, OzmarVersion::kFinal, 0 },
        };
        for (const FieldCase& testCase : cases)
        {
            const OzmarVersion version(testCase.text);
            CHECK_EQUAL(testCase.major, version.GetMajor());
            CHECK_EQUAL(testCase.minor, version.GetMinor());
            CHECK_EQUAL(testCase.revision, version.GetRevision());
            CHECK_EQUAL(testCase.releaseType, version.GetReleaseType());
            CHECK_EQUAL(testCase.build, version.GetBuild());
        }
    }

    TEST(OzmarVersion_WithMissingSeparator_KeepsWhatWasRead)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - separator (.) or end of string expected, got b");
        const OzmarVersion version("5.4b1");
        CHECK_EQUAL(5, version.GetMajor());
        CHECK_EQUAL(4, version.GetMinor());
        CHECK_EQUAL(int(OzmarVersion::kAlpha), version.GetReleaseType());

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - number digit(0 - 9) or end of string expected, got -");
        CHECK(OzmarVersion("1.2.3a-") == OzmarVersion("1.2.3a0"));
    }

    TEST(OzmarVersion_CurrentVersionParsesTheBuildVersion)
    {
        CHECK(OzmarVersion::kCurrentVersion >= OzmarVersion("0.0.0a1"));
        CHECK_EQUAL(int(OzmarVersion::kFinal), OzmarVersion::kCurrentVersion.GetReleaseType());
    }

    TEST(CompareVersionStrings_HandlesSpacesSignsAndHugeNumbers)
    {
        CHECK(CompareVersionStrings(" 2.1", "2.1") == 0);
        CHECK(CompareVersionStrings("2. 1", "2.1") == 0); // %d skips the blank
        CHECK(CompareVersionStrings("+3", "3") == 0);
        CHECK(CompareVersionStrings("99999999999", "-99999999999") > 0);
        CHECK(CompareVersionStrings("-2147483648", "2147483647") < 0);
        CHECK(CompareVersionStrings("1", "") > 0);
        CHECK(CompareVersionStrings("x", "") > 0);
        CHECK(CompareVersionStrings(nullptr, "") == 0);
    }
}

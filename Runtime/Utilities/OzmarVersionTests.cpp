#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/OzmarVersion.h"

UNIT_TEST_SUITE(OzmarVersion)
{
    void Ozmar_Versions(Testing::TestCaseEmitter<const char*, const char*, bool>& emitter)
    {
        struct VersionPair
        {
            const char* higher;
            const char* lower;
            bool invalid;
        };
        const VersionPair pairs[] = {
            { "5.4.0b1", "5.4.0a1", false },
            { "5.4.0b7", "5.4.0b1", false },
            { "5.4.0f9", "5.4.0f1", false },
            { "5.4.0f1", "5.4.0", false },
            { "5.4.0f14", "5.4.0f9", false },
            { "5.4.0p1", "5.4.0f14", false },
            { "5.4.0x1", "5.4.0f14", false },
            { "5.4.1b1", "5.4.0p1", false },
            { "5.4.1b10", "5.4.1b1", false },
            { "5.4.1", "5.4.1b10", false },
            { "5.4.1f1", "5.4.1", false },
            { "5.4.1x2", "5.4.1f1", false },
            { "5.4.3a1", "5.4.1f1", false },
            { "5.4.3a5", "5.4.3a1", false },
            { "5.4.3b7", "5.4.3a5", false },
            { "5.4.3", "5.4.3b7", false },
            { "5.4.3f10", "5.4.3", false },
            { "5.4.3x1", "5.4.3p5", false },
            { "5.4.10", "5.4.9f1", false },
            { "5.4.10", "5.4.9p11", false },
            { "5.4.10p1", "5.4.10f1", false },
            { "5.4.11f1", "5.4.10p11", false },
            { "5.5.0", "5.4.10", false },
            { "19.0.0", "5.4.3f10", false },
            { "20.0.0", "19.0.0", false },
            { "6.1", "5.6.2017", false },
            { "6.0.1", "6.0.0p5", false },
            { "6.1.0", "6.0.0p5", false },
            { "6.12.0", "6.10.10f1", false },
            { "2017.1", "2016.4.2016", false },
            { "2017.0.1", "2017.0.0p5", false },
            { "2017.1.0", "2017.0.0p5", false },
            { "2017.12.0", "2017.10.10f1", false },
            { "5.4.10b", "5.4.10a", false },
            { "5.4.10", "5.4.10b", false },
            { "5.4.10f", "5.4.10b", false },
            { "5.4.10p", "5.4.10", false },
            { "5.4.10p", "5.4.10f", false },
            { "5.4.10x", "5.4.10p", false },
            { "5", "5.0.0a", false },
            { "5.1", "5.1.0a", false },
            { "5.0.0p", "5.0.0", false },
            { "5.0.0p", "5", false },
            { "5.0.0", "5.0.0a1", false },
            { "2018.2.0a8", "INVALID", true },
            { "2018.2.0a8", "FIVE.THREE.FOUR", true },
            { "2018.2.0a8", "5.0.0.a1", true },
            { "2018.2.0a8", "5.0.0z1", true },
            { "2018.2.0a8", "5..0", true },
        };
        for (const VersionPair& pair : pairs)
            emitter.WithValues(pair.higher, pair.lower, pair.invalid);
    }

    TEST(OzmarVersionComparison_TrailingPointIsNotSignificant)
    {
        CHECK(OzmarVersion("1.") == OzmarVersion("1"));
        CHECK(OzmarVersion("1.1.") == OzmarVersion("1.1"));
    }

    TEST(OzmarVersionComparison_TrailingZeroesAreNotSignificant)
    {
        CHECK(OzmarVersion("1.0.0") == OzmarVersion("1"));
        CHECK(OzmarVersion("1.0.0") == OzmarVersion("1.0"));
        CHECK(OzmarVersion("1.1.0") == OzmarVersion("1.1"));
        CHECK(OzmarVersion("1.1.1a0") == OzmarVersion("1.1.1a"));
        CHECK(OzmarVersion("1.1.1a00") == OzmarVersion("1.1.1a"));
        CHECK(OzmarVersion("1.1.1a000") == OzmarVersion("1.1.1a"));
    }

    TEST(OzmarVersionComparison_LeadingZerosAreNotSignificant)
    {
        CHECK(OzmarVersion("01.1.1") == OzmarVersion("1.1.1"));
        CHECK(OzmarVersion("1.1.1a01") == OzmarVersion("1.1.1a1"));
        CHECK(OzmarVersion("1.1.1a001") == OzmarVersion("1.1.1a1"));
    }

    TEST(OzmarVersionComparison_FinalReleaseIsDefaultVersionType)
    {
        CHECK(OzmarVersion("1.0.0f") == OzmarVersion("1.0.0"));
    }

    TEST(OzmarVersionComparison_VersionTypeIsCaseInsensitive)
    {
        CHECK(OzmarVersion("1.1.1A") == OzmarVersion("1.1.1a"));
        CHECK(OzmarVersion("1.1.1B") == OzmarVersion("1.1.1b"));
        CHECK(OzmarVersion("1.1.1F") == OzmarVersion("1.1.1f"));
        CHECK(OzmarVersion("1.1.1P") == OzmarVersion("1.1.1p"));
        CHECK(OzmarVersion("1.1.1X") == OzmarVersion("1.1.1x"));
    }

    PARAMETRIC_TEST(OzmarVersionComparison_UsingGreaterThanOperator_LinearOrderShouldBePreserved, Ozmar_Versions, const char* higherVersion,
        const char* lowerVersion, bool lowerIsInvalid)
    {
        if (lowerIsInvalid)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid version provided");
        CHECK(OzmarVersion(higherVersion) > OzmarVersion(lowerVersion));
        if (lowerIsInvalid)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid version provided");
        CHECK(!(OzmarVersion(lowerVersion) > OzmarVersion(higherVersion)));
    }

    PARAMETRIC_TEST(OzmarVersionComparison_UsingLessThanOperator_LinearOrderShouldBePreserved, Ozmar_Versions, const char* higherVersion,
        const char* lowerVersion, bool lowerIsInvalid)
    {
        if (lowerIsInvalid)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid version provided");
        CHECK(OzmarVersion(lowerVersion) < OzmarVersion(higherVersion));
        if (lowerIsInvalid)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid version provided");
        CHECK(!(OzmarVersion(higherVersion) < OzmarVersion(lowerVersion)));
    }

    TEST(OzmarVersionComparison_SuffixStringIsNotSignificant)
    {
        CHECK(OzmarVersion("5.4.0x1") == OzmarVersion("5.4.0x-FeaturePreviewBuild"));
        CHECK(OzmarVersion("5.4.1x-FeaturePreviewBuild") > OzmarVersion("5.4.0x-FeaturePreviewBuild"));
        CHECK(OzmarVersion("2016.1.1x-Feature-1") == OzmarVersion("2016.1.1x-Feature-2"));
    }

    TEST(OzmarVersionComparison_SupportsGreaterOrEqualOperator)
    {
        CHECK(OzmarVersion("5.4.0b1") >= OzmarVersion("5.4.0a1"));
        CHECK(OzmarVersion("5.4.0b1") >= OzmarVersion("5.4.0b1"));
        CHECK(OzmarVersion("2017.12.0") >= OzmarVersion("5.10.10f1"));
    }

    TEST(OzmarVersionComparison_SupportsLessOrEqualOperator)
    {
        CHECK(OzmarVersion("5.4.0a1") <= OzmarVersion("5.4.0b1"));
        CHECK(OzmarVersion("5.4.0b1") <= OzmarVersion("5.4.0b1"));
        CHECK(OzmarVersion("5.10.10f1") <= OzmarVersion("2017.12.0"));
    }

    TEST(OzmarVersionComparison_InvalidVersionStringRaisesError)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - number digit(0 - 9) or end of string expected, got I");
        CHECK(OzmarVersion::kCurrentVersion > OzmarVersion("INVALID"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - number digit(0 - 9) or end of string expected, got F");
        CHECK(OzmarVersion::kCurrentVersion > OzmarVersion("FIVE.THREE.FOUR"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got .");
        CHECK(OzmarVersion("5.0.0.a1") < OzmarVersion("5"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got z");
        CHECK(OzmarVersion("5.0.0z1") < OzmarVersion("5"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Invalid version provided - number digit(0 - 9) or end of string expected, got .");
        CHECK(OzmarVersion::kCurrentVersion > OzmarVersion("5..0"));
    }
}

#include "External/UnitTest++/src/MemoryOutStream.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Word.h"

#include <stdio.h>

UNIT_TEST_SUITE(DateTime)
{
    struct DateComponents
    {
        int year, month, day, hour, minute, second, ticks;

        bool operator==(const DateComponents& other) const
        {
            return year == other.year && month == other.month && day == other.day && hour == other.hour && minute == other.minute &&
                second == other.second && ticks == other.ticks;
        }
    };

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const DateComponents& c)
    {
        stream << c.year << ", " << c.month << ", " << c.day << ", " << c.hour << ", " << c.minute << ", " << c.second << ", " << c.ticks;
        return stream;
    }

    void InterestingComponentBasedDates(Testing::TestCaseEmitter<DateComponents>& emitter)
    {
        emitter.WithValues(DateComponents{ 1, 1, 1, 0, 0, 0, 0 });
        emitter.WithValues(DateComponents{ 1, 12, 31, 23, 59, 59, 0 });
        emitter.WithValues(DateComponents{ 2, 1, 1, 0, 0, 0, 0 });
        emitter.WithValues(DateComponents{ 2, 12, 31, 23, 59, 59, 0 });
        for (int year = 500; year <= 9500; year += 500)
        {
            emitter.WithValues(DateComponents{ year, 1, 1, 0, 0, 0, 0 });
            emitter.WithValues(DateComponents{ year, 12, 31, 23, 59, 59, 0 });
            emitter.WithValues(DateComponents{ year + 1, 1, 1, 0, 0, 0, 0 });
            emitter.WithValues(DateComponents{ year + 1, 12, 31, 23, 59, 59, 0 });
        }
        emitter.WithValues(DateComponents{ 9999, 1, 1, 0, 0, 0, 0 });
        emitter.WithValues(DateComponents{ 9999, 12, 31, 23, 59, 59, 0 });
        emitter.WithName("Unix Epoch").WithValues(DateComponents{ 1970, 1, 1, 0, 0, 0, 0 });
        emitter.WithName("Day early in leap year").WithValues(DateComponents{ 1972, 1, 1, 12, 0, 0, 0 });
        emitter.WithName("Day before leap day").WithValues(DateComponents{ 1972, 2, 28, 12, 0, 0, 0 });
        emitter.WithName("Leap day").WithValues(DateComponents{ 1972, 2, 29, 12, 0, 0, 0 });
        emitter.WithName("Leap year after feb").WithValues(DateComponents{ 1972, 3, 1, 0, 0, 0, 0 });
        emitter.WithName("Last second of leap year").WithValues(DateComponents{ 1972, 12, 31, 23, 59, 59, 0 });
    }

    void ISO8601DateStrings(Testing::TestCaseEmitter<const char*, DateTime>& emitter)
    {
        emitter.WithName("Start of year 1").WithValues("0001-01-01T00:00:00Z", DateTime(1, 1, 1, 0, 0, 0, 0));
        emitter.WithName("End of year 1").WithValues("0001-12-31T23:59:59Z", DateTime(1, 12, 31, 23, 59, 59, 0));
        emitter.WithName("Start of year 2").WithValues("0002-01-01T00:00:00Z", DateTime(2, 1, 1, 0, 0, 0, 0));
        emitter.WithName("End of year 9999").WithValues("9999-12-31T23:59:59Z", DateTime(9999, 12, 31, 23, 59, 59, 0));
        emitter.WithName("Unix Epoch").WithValues("1970-01-01T00:00:00Z", DateTime(1970, 1, 1, 0, 0, 0, 0));
        emitter.WithName("Unix Epoch + 1ms").WithValues("1970-01-01T00:00:00.001Z", DateTime(1970, 1, 1, 0, 0, 0, 10000));
    }

    TEST(Constructor_WithZeroSecondsSinceEpoch_GetSecondsSinceEpochIsZero)
    {
        CHECK_EQUAL(0u, DateTime(1970, 1, 1, 0, 0, 0, 0).GetSecondsSinceUnixEpoch());
    }

    TEST(Constructor_TurnsDateIntoSeconds)
    {
        CHECK_EQUAL(38666483u, DateTime(1971, 3, 24, 12, 41, 23, 0).GetSecondsSinceUnixEpoch());
    }

    TEST(Constructor_RespectsLeapYear)
    {
        CHECK_EQUAL(94694400u, DateTime(1973, 1, 1, 0, 0, 0, 0).GetSecondsSinceUnixEpoch());
    }

    TEST(IsLeapYear_WithALeapYear_ReturnsTrue)
    {
        CHECK(DateTime::IsLeapYear(2016));
    }

    TEST(IsLeapYear_WithACommonYear_ReturnsFalse)
    {
        CHECK(!DateTime::IsLeapYear(2015));
    }

    PARAMETRIC_TEST(ConstructFromComponents_ToComponents_RoundTrips, InterestingComponentBasedDates, DateComponents c)
    {
        const DateTime time(c.year, c.month, c.day, c.hour, c.minute, c.second, 0);
        DateComponents r;
        time.ToComponents(r.year, r.month, r.day, r.hour, r.minute, r.second, r.ticks);
        CHECK_EQUAL(c, r);
    }

    TEST(FromISO8601DateTimeString_ParsesFullTimeString)
    {
        CHECK_EQUAL(31850621u, DateTime::FromISO8601DateTimeString(core::string("1971-01-04T15:23:41")).GetSecondsSinceUnixEpoch());
    }

    TEST(FromISO8601DateTimeString_AllowsOmittingTime)
    {
        CHECK_EQUAL(33264000u, DateTime::FromISO8601DateTimeString(core::string("1971-01-21")).GetSecondsSinceUnixEpoch());
    }

    PARAMETRIC_TEST(ToISO8601DateTimeString_ProducesCorrectString, ISO8601DateStrings, const char* text, DateTime dateTime)
    {
        core::string result(kMemString);
        dateTime.ToISO8601DateTimeString(result, -1);
        CHECK_EQUAL(text, result);
    }

    PARAMETRIC_TEST(FromISO8601DateTimeString_ProducesCorrectDateTime, ISO8601DateStrings, const char* text, DateTime dateTime)
    {
        CHECK_EQUAL(dateTime, DateTime::FromISO8601DateTimeString(core::string(text)));

        const DateTime oneTickAfterEpoch(DateTime::kUnixEpochTicks + 1);
        core::string written(kMemString);
        oneTickAfterEpoch.ToISO8601DateTimeString(written, -1);
        CHECK_EQUAL(oneTickAfterEpoch, DateTime::FromISO8601DateTimeString(written));
    }

    TEST(FromISO8601DateTimeString_ProducesCorrectDateTime_WithYearOnly)
    {
        CHECK_EQUAL(DateTime(2016, 1, 1, 0, 0, 0, 0), DateTime::FromISO8601DateTimeString(core::string("2016")));
    }

    TEST(ToISO8601_WithExplicitFractionalWidth_PadsWithTrailingZeroes)
    {
        core::string str(kMemString);
        DateTime().ToISO8601DateTimeString(str, 3);
        if (!EndsWith(str.c_str(), str.size(), ".000Z", 5))
        {
            char message[256];
            snprintf(message, sizeof(message), "Expected ISO8601 string \"%s\" to end with \".000Z\" but it didn't.", str.c_str());
            UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), message);
        }
    }

    TEST(ToISO8601_WithExplicitlyZeroFractionalWidth_AddsNoFractionalSuffix)
    {
        core::string str(kMemString);
        DateTime(2016, 1, 1, 0, 0, 0, 123).ToISO8601DateTimeString(str, 0);
        CHECK_EQUAL("2016-01-01T00:00:00Z", str);
    }

    TEST(ToISO8601_OmittingFractionalWidth_WithNoTicks_OmitsFractionalPartEntirely)
    {
        core::string str(kMemString);
        DateTime(2016, 1, 1, 12, 34, 56, 0).ToISO8601DateTimeString(str, -1);
        CHECK(EndsWith(str, ":56Z"));
    }

    TEST(ToISO8601_OmittingFractionalWidth_WithTicks_UsesAsMuchPrecisionAsNecessary)
    {
        core::string str(kMemString);
        DateTime(1, 1, 1, 0, 0, 0, 10000).ToISO8601DateTimeString(str, -1);
        CHECK_EQUAL("0001-01-01T00:00:00.001Z", str);
        DateTime(1, 1, 1, 0, 0, 0, 1).ToISO8601DateTimeString(str, -1);
        CHECK_EQUAL("0001-01-01T00:00:00.0000001Z", str);
    }

    TEST(FromSecondsSinceUnixEpoch_WithZero_GivesUnixEpoch)
    {
        CHECK_EQUAL(DateTime(621355968000000000LL), DateTime::FromSecondsSinceUnixEpoch(0));
    }

    TEST(FromMicrosecondsSinceUnixEpoch_WithZero_GivesUnixEpoch)
    {
        CHECK_EQUAL(DateTime(621355968000000000LL), DateTime::FromMicrosecondsSinceUnixEpoch(0));
    }

    TEST(OperatorEq_ReturnsTrue_WhenDateTimesAreTheSame)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 0);
        CHECK_EQUAL(true, A == B);
    }

    TEST(OperatorEq_ReturnsFalse_WhenDateTimesAreDifferent)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 1);
        CHECK_EQUAL(false, A == B);
    }

    TEST(OperatorNEq_ReturnsFalse_WhenDateTimesAreTheSame)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 0);
        CHECK_EQUAL(false, A != B);
    }

    TEST(OperatorNEq_ReturnsTrue_WhenDateTimesAreDifferent)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 1);
        CHECK_EQUAL(true, A != B);
    }

    TEST(OperatorLess_ReturnsTrue_WhenFirstValueIsLessThanSecondValue)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 1);
        CHECK_EQUAL(true, A < B);
    }

    TEST(OperatorLess_ReturnsFalse_WhenFirstValueIsEqualToSecondValue)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 0);
        const DateTime B(1234, 12, 21, 17, 32, 19, 0);
        CHECK_EQUAL(false, A < B);
    }

    TEST(OperatorLess_ReturnsFalse_WhenFirstValueIsGreaterThanSecondValue)
    {
        const DateTime A(1234, 12, 21, 17, 32, 19, 1);
        const DateTime B(1234, 12, 21, 17, 32, 19, 0);
        CHECK_EQUAL(false, A < B);
    }
}

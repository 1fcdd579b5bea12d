#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/DateTime.h"

#include <string.h>

// DateTime beyond its suite: the calendar over its whole range, parsing edges
// and bad months, the Unix and file-time helpers.
UNIT_TEST_SUITE(DateTimeOperations)
{
    TEST(IsLeapYear_FollowsTheGregorianRule)
    {
        CHECK(DateTime::IsLeapYear(2000));
        CHECK(DateTime::IsLeapYear(1996));
        CHECK(!DateTime::IsLeapYear(1900));
        CHECK(!DateTime::IsLeapYear(2100));
    }

    TEST(ToComponents_RoundTripsEveryDayOfTheCalendar)
    {
        // Day by day from year 1 to 9999: the components step through the
        // calendar and build the same tick count again.
        int expectedYear = 1, expectedMonth = 1, expectedDay = 1;
        const int monthLengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        int failures = 0;
        for (int64_t dayIndex = 0; expectedYear <= 9999 && failures < 10; ++dayIndex)
        {
            const DateTime time(dayIndex * 24 * 3600 * DateTime::kTicksPerSecond + 12 * 3600 * DateTime::kTicksPerSecond);
            int year, month, day, hour, minute, second, ticks;
            time.ToComponents(year, month, day, hour, minute, second, ticks);
            if (year != expectedYear || month != expectedMonth || day != expectedDay || hour != 12 ||
                DateTime(year, month, day, hour, minute, second, ticks) != time)
            {
                CHECK_EQUAL(expectedYear, year);
                CHECK_EQUAL(expectedMonth, month);
                CHECK_EQUAL(expectedDay, day);
                ++failures;
            }
            const int length = monthLengths[expectedMonth - 1] + (expectedMonth == 2 && DateTime::IsLeapYear(expectedYear) ? 1 : 0);
            if (++expectedDay > length)
            {
                expectedDay = 1;
                if (++expectedMonth > 12)
                {
                    expectedMonth = 1;
                    ++expectedYear;
                }
            }
        }
        CHECK_EQUAL(0, failures);
    }

    TEST(Constructor_LetsComponentsAddOn)
    {
        CHECK_EQUAL(DateTime(2001, 1, 1, 0, 0, 0, 0), DateTime(2000, 12, 32, 0, 0, 0, 0));
        CHECK_EQUAL(DateTime(2000, 1, 2, 1, 0, 0, 0), DateTime(2000, 1, 1, 25, 0, 0, 0));
        CHECK_EQUAL(DateTime(2000, 1, 1, 0, 0, 1, 5), DateTime(2000, 1, 1, 0, 0, 0, 10000005));
        // Months past the table fold into years instead of reading past it.
        CHECK_EQUAL(DateTime(2001, 1, 15, 0, 0, 0, 0), DateTime(2000, 13, 15, 0, 0, 0, 0));
        CHECK_EQUAL(DateTime(1999, 12, 15, 0, 0, 0, 0), DateTime(2000, 0, 15, 0, 0, 0, 0));
    }

    TEST(ToComponents_OfNegativeTicks_GivesTheStartOfYear1)
    {
        int year, month, day, hour, minute, second, ticks;
        DateTime(-5).ToComponents(year, month, day, hour, minute, second, ticks);
        CHECK_EQUAL(1, year);
        CHECK_EQUAL(1, month);
        CHECK_EQUAL(1, day);
        CHECK_EQUAL(0, ticks);
    }

    struct ParseCase
    {
        const char* text;
        DateTime expected;
    };

    TEST(FromISO8601DateTimeString_ReadsFieldsAsFarAsPresent)
    {
        const ParseCase cases[] = {
            { "", DateTime(1, 1, 1, 0, 0, 0, 0) },
            { "1999-07", DateTime(1999, 7, 1, 0, 0, 0, 0) },
            { "1999-07-04T08", DateTime(1999, 7, 4, 8, 0, 0, 0) },
            { "1999-07-04T08:09:10Z", DateTime(1999, 7, 4, 8, 9, 10, 0) },
            { "1999-07-04T08:09:10.5", DateTime(1999, 7, 4, 8, 9, 10, 5000000) },
            { "1999-07-04T08:09:10.001+02:00", DateTime(1999, 7, 4, 8, 9, 10, 10000) },
            { "1999-07-04T08:09:10.12345678", DateTime(1999, 7, 4, 8, 9, 10, 1234567) },
        };
        for (const ParseCase& testCase : cases)
            CHECK_EQUAL(testCase.expected, DateTime::FromISO8601DateTimeString(core::string(testCase.text)));
    }

    TEST(FromISO8601DateTimeString_WithMonthOutsideTheYear_Fails)
    {
        const char* const texts[] = { "2016-13-01", "2016-00-10T10:00:00Z", "2016-99" };
        for (const char* text : texts)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid date in ISO 8601 text");
            CHECK_EQUAL(DateTime(), DateTime::FromISO8601DateTimeString(core::string(text)));
        }
    }

    TEST(FromISO8601DateTimeString_WithSignedField_Fails)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid date in ISO 8601 text");
        CHECK_EQUAL(DateTime(), DateTime::FromISO8601DateTimeString(core::string("-999-01-01")));
    }

    struct WriteCase
    {
        int64_t ticks;
        int fractionalDigits;
        const char* expected;
    };

    TEST(ToISO8601DateTimeString_CutsTheTickDigits)
    {
        const int64_t base = DateTime(2020, 2, 29, 23, 59, 58, 0).GetTicks();
        const WriteCase cases[] = {
            { base + 1500000, -1, "2020-02-29T23:59:58.15Z" },
            { base + 1500000, 4, "2020-02-29T23:59:58.1500Z" },
            { base + 1500000, 0, "2020-02-29T23:59:58Z" },
            { base + 1234567, 9, "2020-02-29T23:59:58.1234567Z" },
            { base + 1234567, 2, "2020-02-29T23:59:58.12Z" },
            { base, 7, "2020-02-29T23:59:58.0000000Z" },
        };
        for (const WriteCase& testCase : cases)
        {
            core::string text("previous content", kMemString);
            DateTime(testCase.ticks).ToISO8601DateTimeString(text, testCase.fractionalDigits);
            CHECK_EQUAL(testCase.expected, text);
        }
    }

    TEST(UnixConversions_AndSecondsBetween)
    {
        DateTime time;
        UnixTimeToOzmarTime(86400, time);
        CHECK_EQUAL(DateTime(1970, 1, 2, 0, 0, 0, 0), time);
        int64_t seconds = 0;
        OzmarTimeToUnixTime(DateTime(1970, 1, 1, 0, 0, 1, 9999999), seconds);
        CHECK_EQUAL(1, seconds);
        OzmarTimeToUnixTime(DateTime(1969, 12, 31, 23, 59, 59, 1), seconds);
        CHECK_EQUAL(0, seconds); // toward zero
        CHECK_EQUAL(DateTime(1970, 1, 1, 0, 0, 1, 0), DateTime::FromMicrosecondsSinceUnixEpoch(1000000));

        const DateTime a(2000, 1, 1, 0, 0, 0, 0);
        const DateTime b(2000, 1, 1, 0, 1, 30, 9000000);
        CHECK_EQUAL(90, SecondsBetween(a, b));
        CHECK_EQUAL(-90, SecondsBetween(b, a));
        CHECK_EQUAL(DateTime(2000, 1, 1, 0, 1, 30, 0), ToLocalFileSystemPrecision(b));
    }

    TEST(GetCurrentTimeAsDateTime_IsAfterThisCodeWasWritten)
    {
        const DateTime now = GetCurrentTimeAsDateTime();
        CHECK(now > DateTime(2024, 1, 1, 0, 0, 0, 0));
        CHECK(now < DateTime(2200, 1, 1, 0, 0, 0, 0));
    }
}

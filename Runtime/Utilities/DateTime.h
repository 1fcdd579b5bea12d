#pragma once
// DateTime: calendar time as a count of 100-nanosecond ticks since
// 0001-01-01T00:00:00 in the proleptic Gregorian calendar, without a time
// zone (UTC where it comes from the system clock). Conversions to and from
// Unix time, calendar components and ISO 8601 text.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stdint.h>

namespace UnitTest { class MemoryOutStream; }

class DateTime
{
public:
    static const int64_t kTicksPerMillisecond = 10000;
    static const int64_t kTicksPerSecond = 10000000;
    static const int64_t kUnixEpochTicks = 621355968000000000LL;

    DateTime() : m_Ticks(0) {}
    explicit DateTime(int64_t ticks) : m_Ticks(ticks) {}
    // Components beyond their usual range add on (a 13th month is January
    // of the next year); ticks are raw ticks added last.
    DateTime(int year, int month, int day, int hour, int minute, int second, int ticks);

    int64_t GetTicks() const { return m_Ticks; }

    // Out-of-range values wrap instead of overflowing.
    static DateTime FromSecondsSinceUnixEpoch(int64_t seconds) { return DateTime(WrapTicks(uint64_t(seconds) * uint64_t(kTicksPerSecond))); }
    static DateTime FromMicrosecondsSinceUnixEpoch(int64_t microseconds) { return DateTime(WrapTicks(uint64_t(microseconds) * 10u)); }
    // Whole seconds, truncated toward zero.
    uint64_t GetSecondsSinceUnixEpoch() const { return uint64_t(int64_t(uint64_t(m_Ticks) - uint64_t(kUnixEpochTicks)) / kTicksPerSecond); }

    static bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    // Month and day counted from 1; ticks within the second. Times before
    // tick 0 give the components of tick 0.
    void ToComponents(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ticks) const;

    // Reads "YYYY-MM-DDTHH:MM:SS.fffffff" from the start of the text; fields
    // that are not present keep 0001-01-01T00:00:00, a fraction of up to
    // seven digits is read as ticks, and a zone suffix is ignored. A month
    // outside 1 to 12 (or a field with more than its digits' worth) fails
    // the parse: the result is tick 0 and an error is logged.
    static DateTime FromISO8601DateTimeString(const core::string& text);
    // fractionalDigits above 0: that many of the seven tick digits; 0: no
    // fraction; below 0: the tick digits without trailing zeros, none when
    // the ticks are 0. Always ends in "Z".
    void ToISO8601DateTimeString(core::string& out, int fractionalDigits) const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.m_Ticks == b.m_Ticks; }
    friend bool operator!=(const DateTime& a, const DateTime& b) { return a.m_Ticks != b.m_Ticks; }
    friend bool operator<(const DateTime& a, const DateTime& b) { return a.m_Ticks < b.m_Ticks; }
    friend bool operator>(const DateTime& a, const DateTime& b) { return a.m_Ticks > b.m_Ticks; }
    friend bool operator<=(const DateTime& a, const DateTime& b) { return a.m_Ticks <= b.m_Ticks; }
    friend bool operator>=(const DateTime& a, const DateTime& b) { return a.m_Ticks >= b.m_Ticks; }

private:
    // Ticks since the Unix epoch to ticks since year 1, modulo 2^64.
    static int64_t WrapTicks(uint64_t sinceEpoch) { return int64_t(sinceEpoch + uint64_t(kUnixEpochTicks)); }

    int64_t m_Ticks;
};

// The system clock's time of day, UTC.
DateTime GetCurrentTimeAsDateTime();

// (b - a) in whole seconds, truncated toward zero.
int64_t SecondsBetween(const DateTime& a, const DateTime& b);

// The time cut down to whole seconds, the precision of file times.
DateTime ToLocalFileSystemPrecision(const DateTime& time);

void UnixTimeToOzmarTime(int64_t seconds, DateTime& out);
// Truncates toward zero to whole seconds.
void OzmarTimeToUnixTime(const DateTime& time, int64_t& out);

// Prints the ISO 8601 text with automatic fractional width.
UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const DateTime& time);

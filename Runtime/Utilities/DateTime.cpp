#include "Runtime/Utilities/DateTime.h"

#include "External/UnitTest++/src/MemoryOutStream.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdio.h>
#include <string.h>
#include <sys/time.h>

namespace
{
    const int64_t kDaysPer400Years = 146097;

    const int kDaysBeforeMonth[2][13] = {
        { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365 },
        { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366 },
    };

    int64_t DaysBeforeYear(int64_t year)
    {
        const int64_t y = year - 1;
        return 365 * y + y / 4 - y / 100 + y / 400;
    }

    int DaysInYear(int64_t year)
    {
        return DateTime::IsLeapYear(int(year)) ? 366 : 365;
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int ticks)
{
    // Months past the table fold into years, so any month selects an entry.
    int64_t fullYear = year;
    int64_t monthIndex = int64_t(month) - 1;
    fullYear += monthIndex / 12;
    monthIndex %= 12;
    if (monthIndex < 0)
    {
        monthIndex += 12;
        fullYear -= 1;
    }

    // Unsigned arithmetic: absurd components wrap instead of overflowing.
    const int64_t days = DaysBeforeYear(fullYear) + kDaysBeforeMonth[IsLeapYear(int(fullYear)) ? 1 : 0][monthIndex] + int64_t(day) - 1;
    uint64_t total = uint64_t(days) * 24u + uint64_t(int64_t(hour));
    total = total * 60u + uint64_t(int64_t(minute));
    total = total * 60u + uint64_t(int64_t(second));
    total = total * uint64_t(kTicksPerSecond) + uint64_t(int64_t(ticks));
    m_Ticks = int64_t(total);
}

void DateTime::ToComponents(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ticks) const
{
    const int64_t value = m_Ticks < 0 ? 0 : m_Ticks;
    ticks = int(value % kTicksPerSecond);
    int64_t rest = value / kTicksPerSecond;
    second = int(rest % 60);
    rest /= 60;
    minute = int(rest % 60);
    rest /= 60;
    hour = int(rest % 24);
    const int64_t days = rest / 24;

    int64_t y = (days * 400 + 97) / kDaysPer400Years;
    int64_t fullYear = y + 1;
    int64_t dayInYear = days - DaysBeforeYear(fullYear);
    // The estimate can be one year off either way.
    while (dayInYear < 0)
    {
        --fullYear;
        dayInYear += DaysInYear(fullYear);
    }
    while (dayInYear >= DaysInYear(fullYear))
    {
        dayInYear -= DaysInYear(fullYear);
        ++fullYear;
    }

    const int* table = kDaysBeforeMonth[IsLeapYear(int(fullYear)) ? 1 : 0];
    int monthIndex = 0;
    while (monthIndex < 11 && dayInYear >= table[monthIndex + 1])
        ++monthIndex;
    year = int(fullYear);
    month = monthIndex + 1;
    day = int(dayInYear - table[monthIndex]) + 1;
}

DateTime DateTime::FromISO8601DateTimeString(const core::string& text)
{
    unsigned int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    char fraction[8] = { 0 };
    sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u.%7[0-9]", &year, &month, &day, &hour, &minute, &second, fraction);

    // A sign read into a field gives a value no digits could; such text and
    // a month the calendar has not are rejected.
    if (month < 1 || month > 12 || year > 9999 || day > 99 || hour > 99 || minute > 99 || second > 99)
    {
        DebugStringToFile(core::string("Invalid date in ISO 8601 text \"", kMemTempAlloc) + text + "\"", __FILE__, __LINE__, -1, kError);
        return DateTime();
    }

    int ticks = 0;
    const size_t digits = strlen(fraction);
    for (size_t i = 0; i < 7; ++i)
        ticks = ticks * 10 + (i < digits ? fraction[i] - '0' : 0);

    return DateTime(int(year), int(month), int(day), int(hour), int(minute), int(second), ticks);
}

void DateTime::ToISO8601DateTimeString(core::string& out, int fractionalDigits) const
{
    int year, month, day, hour, minute, second, ticks;
    ToComponents(year, month, day, hour, minute, second, ticks);

    char text[64];
    int length = snprintf(text, sizeof(text), "%04i-%02i-%02iT%02i:%02i:%02i", year, month, day, hour, minute, second);

    char tickDigits[8];
    snprintf(tickDigits, sizeof(tickDigits), "%07i", ticks);
    int fractionLength = 0;
    if (fractionalDigits > 0)
    {
        fractionLength = fractionalDigits < 7 ? fractionalDigits : 7;
    }
    else if (fractionalDigits < 0 && ticks != 0)
    {
        fractionLength = 7;
        while (tickDigits[fractionLength - 1] == '0')
            --fractionLength;
    }
    if (fractionLength > 0)
    {
        text[length++] = '.';
        memcpy(text + length, tickDigits, size_t(fractionLength));
        length += fractionLength;
    }
    text[length++] = 'Z';
    out.assign(text, size_t(length));
}

DateTime GetCurrentTimeAsDateTime()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return DateTime::FromMicrosecondsSinceUnixEpoch(int64_t(now.tv_sec) * 1000000 + int64_t(now.tv_usec));
}

int64_t SecondsBetween(const DateTime& a, const DateTime& b)
{
    return int64_t(uint64_t(b.GetTicks()) - uint64_t(a.GetTicks())) / DateTime::kTicksPerSecond;
}

DateTime ToLocalFileSystemPrecision(const DateTime& time)
{
    return DateTime(time.GetTicks() - time.GetTicks() % DateTime::kTicksPerSecond);
}

void UnixTimeToOzmarTime(int64_t seconds, DateTime& out)
{
    out = DateTime::FromSecondsSinceUnixEpoch(seconds);
}

void OzmarTimeToUnixTime(const DateTime& time, int64_t& out)
{
    out = int64_t(uint64_t(time.GetTicks()) - uint64_t(DateTime::kUnixEpochTicks)) / DateTime::kTicksPerSecond;
}

UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const DateTime& time)
{
    core::string text(kMemTempAlloc);
    time.ToISO8601DateTimeString(text, -1);
    stream << text.c_str();
    return stream;
}

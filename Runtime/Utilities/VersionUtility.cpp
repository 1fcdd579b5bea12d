#include "Runtime/Utilities/VersionUtility.h"

#include <limits.h>
#include <stdint.h>

namespace
{
    bool IsSpace(char c)
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    bool IsVersionDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // One "%d": white space, a sign, digits. Saturates instead of overflowing.
    bool ScanInt(const char*& text, int& value)
    {
        const char* c = text;
        while (IsSpace(*c))
            ++c;
        bool negative = false;
        if (*c == '+' || *c == '-')
        {
            negative = *c == '-';
            ++c;
        }
        if (!IsVersionDigit(*c))
            return false;
        int64_t number = 0;
        for (; IsVersionDigit(*c); ++c)
        {
            if (number <= int64_t(INT_MAX) + 1)
                number = number * 10 + (*c - '0');
        }
        number = negative ? -number : number;
        value = number > INT_MAX ? INT_MAX : (number < INT_MIN ? INT_MIN : int(number));
        text = c;
        return true;
    }

    // The count sscanf would return: -1 when the text ends (after white
    // space) before the first number.
    int ScanVersion(const char* text, int numbers[5])
    {
        const char* c = text != nullptr ? text : "";
        const char* probe = c;
        while (IsSpace(*probe))
            ++probe;
        if (*probe == '\0')
            return -1;
        int count = 0;
        while (count < 5)
        {
            if (count > 0)
            {
                if (*c != '.')
                    break;
                ++c;
            }
            if (!ScanInt(c, numbers[count]))
                break;
            ++count;
        }
        return count;
    }
}

int CompareVersionStrings(const char* a, const char* b)
{
    int numbersA[5] = {};
    int numbersB[5] = {};
    const int countA = ScanVersion(a, numbersA);
    const int countB = ScanVersion(b, numbersB);
    const int common = countA < countB ? countA : countB;
    for (int i = 0; i < common; ++i)
    {
        const int64_t difference = int64_t(numbersA[i]) - int64_t(numbersB[i]);
        if (difference != 0)
            return difference > INT_MAX ? INT_MAX : (difference < INT_MIN ? INT_MIN : int(difference));
    }
    return countA - countB;
}

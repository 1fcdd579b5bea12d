#include "Runtime/Bootstrap/BootConfigParameterData.h"

#include "Runtime/Utilities/Word.h"

#include <stdio.h>

namespace BootConfig
{
    const char* ParameterParser<const char*>::Parse(const char* value, const char*) const
    {
        return value;
    }

    bool ParameterParser<bool>::Parse(const char* value, bool defaultValue) const
    {
        if (value == nullptr || value[0] == '\0')
            return true;
        static const char* const kTrue[] = { "true", "yes", "1", "on" };
        static const char* const kFalse[] = { "false", "no", "0", "off" };
        for (const char* word : kTrue)
        {
            if (StrIEquals(value, word))
                return true;
        }
        for (const char* word : kFalse)
        {
            if (StrIEquals(value, word))
                return false;
        }
        return defaultValue;
    }

    unsigned int ParameterParser<unsigned int>::Parse(const char* value, unsigned int defaultValue) const
    {
        unsigned int number;
        if (value == nullptr || sscanf(value, "%u", &number) != 1)
            return defaultValue;
        return number;
    }

    int ParameterParser<int>::Parse(const char* value, int defaultValue) const
    {
        int number;
        if (value == nullptr || sscanf(value, "%d", &number) != 1)
            return defaultValue;
        return number;
    }

    unsigned long ParameterParser<unsigned long>::Parse(const char* value, unsigned long defaultValue) const
    {
        unsigned long long number;
        if (value == nullptr || sscanf(value, "%llu", &number) != 1)
            return defaultValue;
        return number;
    }

    long ParameterParser<long>::Parse(const char* value, long defaultValue) const
    {
        long long number;
        if (value == nullptr || sscanf(value, "%lld", &number) != 1)
            return defaultValue;
        return number;
    }
}

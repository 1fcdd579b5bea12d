#include "Runtime/Core/Format/FormatLimits.h"

#include <string.h>

namespace core
{
    namespace
    {
        inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

        // Reads the digits at text, stopping counting once past the bound.
        const char* SkipNumber(const char* text, const char* end, bool& outOfRange)
        {
            long long value = 0;
            while (text != end && IsDigit(*text))
            {
                if (value <= kMaxFormatWidth)
                    value = value * 10 + (*text - '0');
                ++text;
            }
            outOfRange = outOfRange || value > kMaxFormatWidth;
            return text;
        }
    }

    bool IsFormatWidthOutOfRange(core::string_ref text)
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        bool outOfRange = false;
        SkipNumber(p, end, outOfRange);
        return outOfRange;
    }

    bool HasOutOfRangePrintfWidth(const char* format)
    {
        if (format == nullptr)
            return false;
        const char* const end = format + strlen(format);
        bool outOfRange = false;
        for (const char* p = format; p != end && !outOfRange;)
        {
            if (*p++ != '%')
                continue;
            if (p != end && *p == '%')
            {
                ++p;
                continue;
            }
            // "%2$..." names an argument; its number is no width.
            const char* digits = p;
            while (digits != end && IsDigit(*digits))
                ++digits;
            if (digits != p && digits != end && *digits == '$')
                p = digits + 1;
            while (p != end && strchr("-+ #0'", *p) != nullptr)
                ++p;
            if (p != end && *p == '*')
            {
                ++p;
                while (p != end && (IsDigit(*p) || *p == '$'))
                    ++p;
            }
            else
                p = SkipNumber(p, end, outOfRange);
            if (p != end && *p == '.')
            {
                ++p;
                if (p != end && *p == '*')
                    ++p;
                else
                    p = SkipNumber(p, end, outOfRange);
            }
        }
        return outOfRange;
    }
}

#pragma once
// Private to Runtime/Testing: the few text operations the runner needs for
// test names, filters and report lines.

#include "Runtime/Core/Containers/String.h"

#include <stdarg.h>

namespace Testing
{
    namespace detail
    {
        // Printable ASCII (32 to 126) and complete valid UTF-8 sequences are
        // kept; every other byte becomes "%" and two upper-case hex digits.
        core::string EscapeTestName(char const* text);

        // ASCII letters only, like the filter's case-insensitive matching.
        core::string ToLowerText(core::string const& text);
        bool BeginsWithIgnoringCase(char const* text, char const* prefix);
        bool BeginsWith(char const* text, char const* prefix);

        core::string FormatText(char const* format, ...) __attribute__((format(printf, 1, 2)));
        core::string FormatTextV(char const* format, va_list arguments);
    }
}

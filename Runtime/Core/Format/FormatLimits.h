#pragma once
// The one bound on the widths and precisions a format may ask for, shared by
// printf-style and brace formatting: "{0,2147483647}" would otherwise fill
// gigabytes, and a number past the integer range would wrap. A format that
// asks for more is malformed.

#include "Runtime/Core/Containers/StringRef.h"

namespace core
{
    const int kMaxFormatWidth = 4096;

    // True when the number at the start of text (blanks and a sign first,
    // digits up to the first other character, as the format readers take
    // it) is larger in magnitude than kMaxFormatWidth.
    bool IsFormatWidthOutOfRange(core::string_ref text);

    // True when a conversion of the printf-style format gives a width or a
    // precision past kMaxFormatWidth ("%4097d", "%.5000f"; widths taken from
    // the arguments are left to the C library).
    bool HasOutOfRangePrintfWidth(const char* format);
}

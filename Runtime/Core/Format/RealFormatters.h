#pragma once
// float and double arguments of brace formatting, correctly rounded and
// independent of the locale. The value format's first byte is the format
// letter and the rest its precision:
//   'E', 'e'        scientific, precision digits after the point (default 6),
//                   exponent with its sign and at least three digits
//   'F', 'f'        fixed, precision digits after the point (default 2);
//                   nothing for a magnitude of 1e60 or more or a precision
//                   above 60
//   anything else   general (default precision 7 for float, 15 for double):
//                   above 10 to the power precision scientific with a
//                   two-digit exponent ("E" only after 'G'), otherwise fixed
//                   with precision - 1 digits and trailing zeros removed
// A float is widened to double first. Output is appended; nothing but the
// output's growth is allocated.

#include "Runtime/Core/Containers/String.h"

namespace core
{
    void FormatValueTo(core::string& output, float value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, double value, core::string_ref valueFormat);

    template<typename TReal>
    void FormatRealAsFixed(core::string& output, int precision, TReal value);
    template<typename TReal>
    void FormatRealAsScientific(core::string& output, int precision, int exponentDigits, bool upperCase, TReal value);
    template<typename TReal>
    void FormatRealToString(core::string& output, core::string_ref valueFormat, TReal value);
}

#pragma once
// Integer arguments of brace formatting. The value format's first byte is
// the format letter and the rest its precision:
//   empty, 'D', 'd'  decimal, at least precision digits (default 0)
//   'F', 'f'         decimal, then '.' and precision zeros (default 2)
//   'E', 'e'         one digit, '.', precision digits rounded half up, the
//                    letter, '+' and at least three exponent digits (default 6)
//   'X', 'x'         hexadecimal, two digits per byte, at least precision
//                    digits; negative values as their two's complement over
//                    the type's width (default 0)
//   anything else    decimal, or the scientific form with two exponent digits
//                    above 10 to the power precision (default: every value of
//                    the type stays decimal)
// Output is appended; nothing but the output's growth is allocated.

#include "Runtime/Core/Containers/String.h"

namespace core
{
    void FormatValueTo(core::string& output, signed char value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, unsigned char value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, short value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, unsigned short value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, int value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, unsigned int value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, long value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, unsigned long value, core::string_ref valueFormat);

    // The building blocks take the magnitude in the unsigned type of the
    // value's width; the caller writes the sign.
    template<typename TUnsigned>
    void FormatIntAsDecimal(core::string& output, int minimumDigits, TUnsigned value);
    template<typename TUnsigned>
    void FormatIntAsFixed(core::string& output, int precision, TUnsigned value);
    template<typename TUnsigned>
    void FormatIntAsScientific(core::string& output, int precision, int exponentDigits, bool upperCase, TUnsigned value);
    // Two digits per byte up to the highest non-zero one; a negative value
    // passed as its bit pattern therefore prints over the type's full width.
    template<typename TUnsigned>
    void FormatIntAsHex(core::string& output, int minimumDigits, bool upperCase, TUnsigned value);
}

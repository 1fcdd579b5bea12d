#include "Runtime/Core/Format/IntFormatters.h"

#include "Runtime/Core/Format/FormatOutput.h"
#include "Runtime/Core/Format/ParsePrecision.h"

#include <stdint.h>
#include <string.h>
#include <limits>
#include <type_traits>

namespace core
{
    namespace
    {
        const char kLowerHexDigits[] = "0123456789abcdef";
        const char kUpperHexDigits[] = "0123456789ABCDEF";

        // The widest type has 20 decimal digits.
        const int kMaxDecimalDigits = 20;
        // Texts up to this length are built on the stack and appended in one go.
        const size_t kStackTextSize = 64;

        // Digits of value, most significant first, at the end of digits;
        // returns where they start. Produced least significant first by
        // repeated division.
        template<typename TUnsigned>
        char* ToDecimalDigits(TUnsigned value, char (&digits)[kMaxDecimalDigits])
        {
            char* p = digits + kMaxDecimalDigits;
            do
            {
                *--p = char('0' + value % 10u);
                value = TUnsigned(value / 10u);
            } while (value != 0u);
            return p;
        }

        // Whether value > 10^power, with the power computed exactly; a power
        // too large for the type is never exceeded.
        template<typename TUnsigned>
        bool IsAbovePowerOfTen(TUnsigned value, int power)
        {
            TUnsigned threshold = 1;
            for (int i = 0; i < power; ++i)
            {
                if (threshold > std::numeric_limits<TUnsigned>::max() / 10u)
                    return false;
                threshold = TUnsigned(threshold * 10u);
            }
            return value > threshold;
        }

        // Room for length characters: on the stack when short (appended in one
        // piece when the writer goes away), else straight in the output.
        class TextWriter
        {
        public:
            TextWriter(core::string& output, size_t length)
                : m_Output(output)
                , m_Length(length)
                , m_Text(length <= kStackTextSize ? m_Stack : format_detail::AppendUninitialized(output, length))
            {
            }

            ~TextWriter()
            {
                if (m_Text == m_Stack)
                    format_detail::AppendText(m_Output, m_Stack, m_Length);
            }

            TextWriter(const TextWriter&) = delete;
            TextWriter& operator=(const TextWriter&) = delete;

            char* Begin() { return m_Text; }

        private:
            core::string& m_Output;
            size_t m_Length;
            char* m_Text;
            char m_Stack[kStackTextSize];
        };

        template<typename TUnsigned>
        void AppendDecimal(core::string& output, bool negative, int minimumDigits, TUnsigned value)
        {
            char buffer[kMaxDecimalDigits];
            const char* const digits = ToDecimalDigits(value, buffer);
            const int digitCount = int(buffer + kMaxDecimalDigits - digits);
            const int width = minimumDigits > digitCount ? minimumDigits : digitCount;
            TextWriter writer(output, size_t(width) + (negative ? 1 : 0));
            char* text = writer.Begin();
            if (negative)
                *text++ = '-';
            memset(text, '0', size_t(width - digitCount));
            memcpy(text + (width - digitCount), digits, size_t(digitCount));
        }

        template<typename TUnsigned>
        void AppendFixed(core::string& output, bool negative, int precision, TUnsigned value)
        {
            char buffer[kMaxDecimalDigits];
            const char* const digits = ToDecimalDigits(value, buffer);
            const int digitCount = int(buffer + kMaxDecimalDigits - digits);
            const size_t fraction = precision > 0 ? size_t(precision) + 1 : 0;
            TextWriter writer(output, size_t(digitCount) + fraction + (negative ? 1 : 0));
            char* text = writer.Begin();
            if (negative)
                *text++ = '-';
            memcpy(text, digits, size_t(digitCount));
            text += digitCount;
            if (fraction != 0)
            {
                *text++ = '.';
                memset(text, '0', fraction - 1);
            }
        }

        template<typename TUnsigned>
        void AppendScientific(core::string& output, bool negative, int precision, int exponentDigits, bool upperCase, TUnsigned value)
        {
            if (precision < 0)
                precision = 0;

            char buffer[kMaxDecimalDigits];
            char* const digits = ToDecimalDigits(value, buffer);
            const int digitCount = int(buffer + kMaxDecimalDigits - digits);

            // Only the first min(digitCount, precision + 1) mantissa digits can
            // differ from zero; rounding happens only when digits are dropped.
            const size_t significant = size_t(precision) + 1;
            const int kept = size_t(digitCount) < significant ? digitCount : int(significant);
            int exponent = digitCount - 1;
            if (digitCount > kept && digits[kept] >= '5')
            {
                int i = kept - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0)
                    ++digits[i];
                else
                {
                    digits[0] = '1';
                    ++exponent;
                }
            }

            char exponentBuffer[kMaxDecimalDigits];
            const char* const exponentText = ToDecimalDigits(unsigned(exponent), exponentBuffer);
            const int exponentLength = int(exponentBuffer + kMaxDecimalDigits - exponentText);
            const int exponentWidth = exponentDigits > exponentLength ? exponentDigits : exponentLength;
            const size_t length = (negative ? 1 : 0) + significant + (precision > 0 ? 1 : 0) + 2 + size_t(exponentWidth);
            TextWriter writer(output, length);
            char* text = writer.Begin();

            if (negative)
                *text++ = '-';
            *text++ = digits[0];
            if (precision > 0)
            {
                *text++ = '.';
                if (kept > 1)
                {
                    memcpy(text, digits + 1, size_t(kept - 1));
                    text += kept - 1;
                }
                const size_t zeros = significant - size_t(kept);
                memset(text, '0', zeros);
                text += zeros;
            }
            *text++ = upperCase ? 'E' : 'e';
            *text++ = '+';
            memset(text, '0', size_t(exponentWidth - exponentLength));
            memcpy(text + (exponentWidth - exponentLength), exponentText, size_t(exponentLength));
        }

        template<typename TUnsigned>
        void AppendHex(core::string& output, int minimumDigits, bool upperCase, TUnsigned value)
        {
            size_t bytes = 1;
            while (bytes < sizeof(TUnsigned) && (value >> (8 * bytes)) != 0u)
                ++bytes;
            const int digits = int(2 * bytes);
            const int width = minimumDigits > digits ? minimumDigits : digits;
            TextWriter writer(output, size_t(width));
            char* const text = writer.Begin();
            memset(text, '0', size_t(width - digits));

            const char* const table = upperCase ? kUpperHexDigits : kLowerHexDigits;
            char* end = text + width;
            for (int i = 0; i < digits; ++i)
                *--end = table[(value >> (4 * i)) & 0xFu];
        }

        template<typename T>
        void FormatInteger(core::string& output, T value, core::string_ref valueFormat, int generalPrecision)
        {
            typedef typename std::make_unsigned<T>::type TUnsigned;
            bool negative = false;
            if constexpr (std::is_signed<T>::value)
                negative = value < 0;
            // Taken in the unsigned type, so the most negative value is exact.
            const TUnsigned bits = TUnsigned(value);
            const TUnsigned magnitude = negative ? TUnsigned(0u - bits) : bits;

            const char letter = valueFormat.empty() ? 0 : valueFormat[0];
            switch (letter)
            {
                case 0:
                    AppendDecimal(output, negative, 0, magnitude);
                    return;
                case 'D':
                case 'd':
                    AppendDecimal(output, negative, ParsePrecision(valueFormat, 0), magnitude);
                    return;
                case 'F':
                case 'f':
                    AppendFixed(output, negative, ParsePrecision(valueFormat, 2), magnitude);
                    return;
                case 'E':
                case 'e':
                    AppendScientific(output, negative, ParsePrecision(valueFormat, 6), 3, letter == 'E', magnitude);
                    return;
                case 'X':
                case 'x':
                    // A negative value's top byte is never zero, so its bit
                    // pattern prints over the full width by itself.
                    AppendHex(output, ParsePrecision(valueFormat, 0), letter == 'X', bits);
                    return;
                default:
                {
                    const int precision = ParsePrecision(valueFormat, generalPrecision);
                    if (!negative && IsAbovePowerOfTen(magnitude, precision))
                        AppendScientific(output, false, precision, 2, letter == 'G', magnitude);
                    else
                        AppendDecimal(output, negative, 0, magnitude);
                    return;
                }
            }
        }
    }

    template<typename TUnsigned>
    void FormatIntAsDecimal(core::string& output, int minimumDigits, TUnsigned value)
    {
        AppendDecimal(output, false, minimumDigits, value);
    }

    template<typename TUnsigned>
    void FormatIntAsFixed(core::string& output, int precision, TUnsigned value)
    {
        AppendFixed(output, false, precision, value);
    }

    template<typename TUnsigned>
    void FormatIntAsScientific(core::string& output, int precision, int exponentDigits, bool upperCase, TUnsigned value)
    {
        AppendScientific(output, false, precision, exponentDigits, upperCase, value);
    }

    template<typename TUnsigned>
    void FormatIntAsHex(core::string& output, int minimumDigits, bool upperCase, TUnsigned value)
    {
        AppendHex(output, minimumDigits, upperCase, value);
    }

#define INSTANTIATE_INT_FORMATTERS(TUnsigned)                                                                       \
    template void FormatIntAsDecimal<TUnsigned>(core::string&, int, TUnsigned);                                     \
    template void FormatIntAsFixed<TUnsigned>(core::string&, int, TUnsigned);                                       \
    template void FormatIntAsScientific<TUnsigned>(core::string&, int, int, bool, TUnsigned);                       \
    template void FormatIntAsHex<TUnsigned>(core::string&, int, bool, TUnsigned);

    INSTANTIATE_INT_FORMATTERS(uint8_t)
    INSTANTIATE_INT_FORMATTERS(uint16_t)
    INSTANTIATE_INT_FORMATTERS(uint32_t)
    INSTANTIATE_INT_FORMATTERS(uint64_t)
#undef INSTANTIATE_INT_FORMATTERS

    // The general default is the digit count of the type's largest value.
    void FormatValueTo(core::string& output, signed char value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 3); }
    void FormatValueTo(core::string& output, unsigned char value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 3); }
    void FormatValueTo(core::string& output, short value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 5); }
    void FormatValueTo(core::string& output, unsigned short value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 5); }
    void FormatValueTo(core::string& output, int value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 10); }
    void FormatValueTo(core::string& output, unsigned int value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 10); }
    void FormatValueTo(core::string& output, long value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 19); }
    void FormatValueTo(core::string& output, unsigned long value, core::string_ref valueFormat) { FormatInteger(output, value, valueFormat, 20); }
}

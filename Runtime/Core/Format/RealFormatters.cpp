#include "Runtime/Core/Format/RealFormatters.h"

#include "Runtime/Core/Format/FormatOutput.h"
#include "Runtime/Core/Format/ParsePrecision.h"

#include <double-conversion/double-to-string.h>
#include <double-conversion/utils.h>

#include <math.h>
#include <string.h>
#include <type_traits>

namespace core
{
    namespace
    {
        using double_conversion::DoubleToStringConverter;

        const int kConverterBufferSize = 1024;
        // The fixed form's limits, kept here whatever the library allows.
        const int kMaxFixedPrecision = 60;
        const double kFirstNonFixed = 1e60;
        const int kMaxScientificPrecision = DoubleToStringConverter::kMaxExponentialDigits;

        DoubleToStringConverter MakeConverter(char exponentCharacter)
        {
            return DoubleToStringConverter(DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN, "Infinity", "NaN", exponentCharacter, -9, 9, 0, 0);
        }

        // Built once on first use (thread-safe static initialisation) and
        // only read afterwards.
        template<typename TReal>
        struct RealConverters
        {
            static const DoubleToStringConverter& Fixed()
            {
                static const DoubleToStringConverter converter = MakeConverter('e');
                return converter;
            }

            static const DoubleToStringConverter& Scientific(bool upperCase)
            {
                static const DoubleToStringConverter upper = MakeConverter('E');
                static const DoubleToStringConverter lower = MakeConverter('e');
                return upperCase ? upper : lower;
            }
        };

        // False when the fixed form cannot represent the value or precision.
        template<typename TReal>
        bool AppendFixed(core::string& output, int precision, TReal value)
        {
            const double widened = double(value);
            if (precision < 0)
                precision = 0;
            if (precision > kMaxFixedPrecision)
                return false;
            if (isfinite(widened) && (widened >= kFirstNonFixed || widened <= -kFirstNonFixed))
                return false;

            char buffer[kConverterBufferSize];
            double_conversion::StringBuilder builder(buffer, kConverterBufferSize);
            if (!RealConverters<TReal>::Fixed().ToFixed(widened, precision, &builder))
                return false;
            format_detail::AppendText(output, buffer, size_t(builder.position()));
            return true;
        }

        template<typename TReal>
        bool AppendScientific(core::string& output, int precision, int exponentDigits, bool upperCase, TReal value)
        {
            // A negative precision would ask the converter for the shortest form.
            if (precision < 0)
                precision = 0;

            char buffer[kConverterBufferSize];
            double_conversion::StringBuilder builder(buffer, kConverterBufferSize);
            if (!RealConverters<TReal>::Scientific(upperCase).ToExponential(double(value), precision, &builder))
                return false;
            const size_t length = size_t(builder.position());

            // Only a positive exponent carries '+'; a negative one and the
            // special values stay as the converter wrote them.
            const char* const plus = static_cast<const char*>(memchr(buffer, '+', length));
            if (plus == nullptr)
            {
                format_detail::AppendText(output, buffer, length);
                return true;
            }
            const size_t head = size_t(plus - buffer) + 1;
            const size_t exponentLength = length - head;
            format_detail::AppendText(output, buffer, head);
            if (size_t(exponentDigits) > exponentLength)
            {
                const size_t zeros = size_t(exponentDigits) - exponentLength;
                memset(format_detail::AppendUninitialized(output, zeros), '0', zeros);
            }
            format_detail::AppendText(output, plus + 1, exponentLength);
            return true;
        }

        // Powers of ten up to 1e22 are exact doubles; the rest come from pow.
        double PowerOfTen(int exponent)
        {
            static const double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16,
                1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
            if (exponent >= 0 && exponent < int(sizeof(kPowers) / sizeof(kPowers[0])))
                return kPowers[exponent];
            return pow(10.0, double(exponent));
        }

        template<typename TReal>
        void AppendGeneral(core::string& output, int precision, bool upperCase, TReal value)
        {
            const double widened = double(value);
            if (widened > PowerOfTen(precision))
            {
                AppendScientific(output, precision, 2, upperCase, value);
                return;
            }

            const size_t start = output.size();
            const int fixedPrecision = precision - 1 > kMaxFixedPrecision ? kMaxFixedPrecision : precision - 1;
            if (!AppendFixed(output, fixedPrecision, value))
            {
                // Negative values of 1e60 and more: the fixed form has no room.
                AppendScientific(output, precision > kMaxScientificPrecision ? kMaxScientificPrecision : precision, 2, upperCase, value);
                return;
            }

            // Trim only the text just written, and only behind its point.
            const char* const data = output.data();
            size_t end = output.size();
            const void* const point = memchr(data + start, '.', end - start);
            if (point == nullptr)
                return;
            const size_t pointIndex = size_t(static_cast<const char*>(point) - data);
            while (end > pointIndex + 1 && data[end - 1] == '0')
                --end;
            if (end == pointIndex + 1)
                end = pointIndex;
            output.resize(end);
        }
    }

    template<typename TReal>
    void FormatRealAsFixed(core::string& output, int precision, TReal value)
    {
        AppendFixed(output, precision, value);
    }

    template<typename TReal>
    void FormatRealAsScientific(core::string& output, int precision, int exponentDigits, bool upperCase, TReal value)
    {
        AppendScientific(output, precision, exponentDigits, upperCase, value);
    }

    template<typename TReal>
    void FormatRealToString(core::string& output, core::string_ref valueFormat, TReal value)
    {
        const char letter = valueFormat.empty() ? 0 : valueFormat[0];
        switch (letter)
        {
            case 'E':
            case 'e':
                AppendScientific(output, ParsePrecision(valueFormat, 6), 3, letter == 'E', value);
                return;
            case 'F':
            case 'f':
                AppendFixed(output, ParsePrecision(valueFormat, 2), value);
                return;
            default:
                AppendGeneral(output, ParsePrecision(valueFormat, std::is_same<TReal, float>::value ? 7 : 15), letter == 'G', value);
                return;
        }
    }

    template void FormatRealAsFixed<float>(core::string&, int, float);
    template void FormatRealAsFixed<double>(core::string&, int, double);
    template void FormatRealAsScientific<float>(core::string&, int, int, bool, float);
    template void FormatRealAsScientific<double>(core::string&, int, int, bool, double);
    template void FormatRealToString<float>(core::string&, core::string_ref, float);
    template void FormatRealToString<double>(core::string&, core::string_ref, double);

    void FormatValueTo(core::string& output, float value, core::string_ref valueFormat)
    {
        FormatRealToString(output, valueFormat, value);
    }

    void FormatValueTo(core::string& output, double value, core::string_ref valueFormat)
    {
        FormatRealToString(output, valueFormat, value);
    }
}

#include "Runtime/Core/Format/NumberConversion.h"

#include "Runtime/Core/Format/FormatScratchBuffer.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Core/Format/ScopedCLocale.h"
#include "Runtime/Logging/LogAssert.h"

#include <float.h>
#include <stdio.h>
#include <string.h>

namespace
{
    const size_t kPrintBufferSize = 256;

    inline bool IsWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Value of each byte as a hexadecimal digit, 0xFF for the others.
    struct HexDigitTable
    {
        uint8_t values[256];

        constexpr HexDigitTable()
            : values()
        {
            for (int i = 0; i < 256; ++i)
                values[i] = 0xFF;
            for (int i = 0; i < 10; ++i)
                values['0' + i] = uint8_t(i);
            for (int i = 0; i < 6; ++i)
            {
                values['a' + i] = uint8_t(10 + i);
                values['A' + i] = uint8_t(10 + i);
            }
        }
    };
    constexpr HexDigitTable kHexDigitValues;

    inline int HexDigitValue(char c)
    {
        const uint8_t value = kHexDigitValues.values[uint8_t(c)];
        return value == 0xFF ? -1 : value;
    }

    size_t SkipWhitespace(const char* text, size_t size)
    {
        size_t i = 0;
        while (i < size && IsWhitespace(text[i]))
            ++i;
        return i;
    }

    // The magnitude accumulates in the unsigned type, so it wraps at the
    // result's width and the most negative value comes out exactly.
    template<typename TUnsigned>
    TUnsigned ParseDecimal(core::string_ref text, bool& negative)
    {
        negative = false;
        const char* const data = text.data();
        const size_t size = text.size();
        size_t i = SkipWhitespace(data, size);
        if (i < size && (data[i] == '+' || data[i] == '-'))
        {
            negative = data[i] == '-';
            ++i;
        }
        TUnsigned value = 0;
        for (; i < size && IsDigit(data[i]); ++i)
            value = TUnsigned(value * 10u + TUnsigned(data[i] - '0'));
        return value;
    }

    template<typename TSigned, typename TUnsigned>
    TSigned ParseSigned(core::string_ref text)
    {
        bool negative;
        TUnsigned value = ParseDecimal<TUnsigned>(text, negative);
        if (negative)
            value = TUnsigned(0u - value);
        return TSigned(value);
    }

    template<typename TUnsigned>
    TUnsigned ParseUnsigned(core::string_ref text)
    {
        bool negative;
        const TUnsigned value = ParseDecimal<TUnsigned>(text, negative);
        return negative ? TUnsigned(0) : value;
    }

    core::string PrintToString(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);

    core::string PrintToString(const char* format, ...)
    {
        char buffer[kPrintBufferSize];
        va_list arguments;
        va_start(arguments, format);
        int length;
        {
            ScopedCLocale cLocale;
            length = vsnprintf(buffer, sizeof(buffer), format, arguments);
        }
        va_end(arguments);
        if (length < 0)
            return core::string();
        return core::string(buffer, size_t(length) < sizeof(buffer) ? size_t(length) : sizeof(buffer) - 1);
    }

    bool IsUnsignedIntegerText(const char* text, size_t size)
    {
        if (size == 0)
            return false;
        if (text[0] == '0')
            return size == 1;
        for (size_t i = 0; i < size; ++i)
        {
            if (!IsDigit(text[i]))
                return false;
        }
        return true;
    }

    bool IsIntegerText(const char* text, size_t size)
    {
        if (size != 0 && (text[0] == '+' || text[0] == '-'))
            return IsUnsignedIntegerText(text + 1, size - 1);
        return IsUnsignedIntegerText(text, size);
    }

    bool IsNumberText(const char* text, size_t size)
    {
        bool anyDigit = false;
        bool anySeparator = false;
        for (size_t i = 0; i < size; ++i)
        {
            const char c = text[i];
            if (IsDigit(c))
                anyDigit = true;
            else if (c == '+' || c == '-')
            {
                if (i != 0)
                    return false;
            }
            else if (c == ',' || c == '.')
            {
                if (anySeparator)
                    return false;
                anySeparator = true;
            }
            else
                return false;
        }
        return anyDigit;
    }

    const char kHexDigits[] = "0123456789abcdef";

    // Letters count from their offset; anything else is not detected.
    inline uint8_t HexNibble(char c)
    {
        if (c >= '0' && c <= '9')
            return uint8_t(c & 0xF);
        return uint8_t(((c & 0x7) + 9) & 0xF);
    }
}

int StringToInt(core::string_ref text)
{
    return ParseSigned<int, unsigned int>(text);
}

uint32_t StringToUInt32(core::string_ref text)
{
    return ParseUnsigned<uint32_t>(text);
}

int64_t StringToSInt64(core::string_ref text)
{
    return ParseSigned<int64_t, uint64_t>(text);
}

uint64_t StringToUInt64(core::string_ref text)
{
    return ParseUnsigned<uint64_t>(text);
}

template<typename TUnsigned>
TUnsigned StringToUnsignedTypeHex(core::string_ref text)
{
    const char* const data = text.data();
    const size_t size = text.size();
    size_t i = SkipWhitespace(data, size);
    if (i + 1 < size && data[i] == '0' && (data[i + 1] == 'x' || data[i + 1] == 'X'))
        i += 2;
    TUnsigned value = 0;
    for (; i < size; ++i)
    {
        const int digit = HexDigitValue(data[i]);
        if (digit < 0)
            break;
        value = TUnsigned((value << 4) | TUnsigned(digit));
    }
    return value;
}

template uint32_t StringToUnsignedTypeHex<uint32_t>(core::string_ref text);
template uint64_t StringToUnsignedTypeHex<uint64_t>(core::string_ref text);

uint32_t StringToUInt32Hex(core::string_ref text)
{
    return StringToUnsignedTypeHex<uint32_t>(text);
}

uint64_t StringToUInt64Hex(core::string_ref text)
{
    return StringToUnsignedTypeHex<uint64_t>(text);
}

float SimpleStringToFloat(const char* text, int* consumedOut)
{
    if (text == nullptr)
    {
        if (consumedOut != nullptr)
            *consumedOut = 0;
        return 0.0f;
    }

    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    bool anyDigit = false;
    double value = 0.0;
    for (; IsDigit(*p); ++p)
    {
        value = value * 10.0 + double(*p - '0');
        anyDigit = true;
    }
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        for (; IsDigit(*p); ++p)
        {
            value += double(*p - '0') * factor;
            factor *= 0.1;
            anyDigit = true;
        }
    }

    if (consumedOut != nullptr)
        *consumedOut = int(p - text);
    if (!anyDigit)
        return 0.0f;
    return float(negative ? -value : value);
}

bool IsStringUnsignedInteger(const char* text)
{
    return text != nullptr && IsUnsignedIntegerText(text, strlen(text));
}

bool IsStringUnsignedInteger(const core::string& text)
{
    return IsUnsignedIntegerText(text.data(), text.size());
}

bool IsStringInteger(const char* text)
{
    return text != nullptr && IsIntegerText(text, strlen(text));
}

bool IsStringInteger(const core::string& text)
{
    return IsIntegerText(text.data(), text.size());
}

bool IsStringNumber(const char* text)
{
    return text != nullptr && IsNumberText(text, strlen(text));
}

bool IsStringNumber(const core::string& text)
{
    return IsNumberText(text.data(), text.size());
}

core::string IntToString(int value)
{
    return PrintToString("%i", value);
}

core::string UnsignedIntToString(unsigned int value)
{
    return PrintToString("%u", value);
}

core::string Int64ToString(int64_t value)
{
    return PrintToString("%lli", static_cast<long long>(value));
}

core::string UnsignedInt64ToString(uint64_t value)
{
    return PrintToString("%llu", static_cast<unsigned long long>(value));
}

core::string DoubleToString(double value)
{
    return PrintToString("%f", value);
}

core::string FloatToString(float value, const char* format)
{
    if (value != value)
        return core::string("NaN");
    if (value < -FLT_MAX)
        return core::string("-Infinity");
    if (value > FLT_MAX)
        return core::string("Infinity");
    if (format == nullptr)
        return core::string();

    // One byte shorter than the other printers: at most 254 characters.
    char buffer[kPrintBufferSize - 1];
    int length;
    {
        ScopedCLocale cLocale;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        length = snprintf(buffer, sizeof(buffer), format, double(value));
#pragma GCC diagnostic pop
    }
    if (length < 0)
        return core::string();
    return core::string(buffer, size_t(length) < sizeof(buffer) ? size_t(length) : sizeof(buffer) - 1);
}

core::string FormatBytes(int64_t byteCount)
{
    if (byteCount < 0)
        return core::string("Unknown");
    if (byteCount < 512)
        return FormatString("%ld B", static_cast<long>(byteCount));
    if (byteCount < 512 * 1024)
        return FormatString("%01.1f KB", double(byteCount) / 1024.0);
    if (byteCount < 512 * 1024 * 1024)
        return FormatString("%01.1f MB", double(byteCount >> 10) / 1024.0);
    return FormatString("%01.2f GB", double(byteCount >> 20) / 1024.0);
}

void HexStringToBytes(const char* hex, size_t byteCount, void* out)
{
    uint8_t* const bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < byteCount; ++i)
        bytes[i] = uint8_t((HexNibble(hex[2 * i]) << 4) | HexNibble(hex[2 * i + 1]));
}

void BytesToHexString(const void* data, size_t byteCount, char* out)
{
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < byteCount; ++i)
    {
        out[2 * i] = kHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
}

core::string BytesToHexString(const void* data, size_t byteCount)
{
    core::string result;
    result.resize(2 * byteCount);
    BytesToHexString(data, byteCount, result.begin());
    return result;
}

void XORCrypt(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength, uint8_t* out)
{
    AssertMsg(keyLength != 0, "XORCrypt needs a key of at least one byte.");
    if (keyLength == 0)
    {
        if (out != data && dataLength != 0)
            memmove(out, data, dataLength);
        return;
    }
    for (size_t j = 0; j < dataLength; ++j)
        out[j] = uint8_t(data[j] ^ uint8_t(key[j % keyLength] + j));
}

void XOREncryptToHexString(const core::string& key, const core::string& plain, core::string& out)
{
    const size_t count = plain.size();
    FormatScratchBuffer scratch(count);
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(scratch.Get());
    XORCrypt(reinterpret_cast<const uint8_t*>(key.data()), key.size(), reinterpret_cast<const uint8_t*>(plain.data()), count, bytes);
    out.resize(2 * count);
    BytesToHexString(bytes, count, out.begin());
}

void XORDecryptFromHexString(const core::string& key, const core::string& hex, core::string& out)
{
    const size_t count = hex.size() / 2;
    FormatScratchBuffer scratch(count);
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(scratch.Get());
    HexStringToBytes(hex.data(), count, bytes);
    XORCrypt(reinterpret_cast<const uint8_t*>(key.data()), key.size(), bytes, count, bytes);
    out.assign(scratch.Get(), count);
}

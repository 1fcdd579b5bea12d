#include "External/Unicode/UTF8.h"

#include <utf8/unchecked.h>

namespace
{
    const uint32_t kReplacementCharacter = 0xFFFD;
    const uint32_t kLastCodePoint = 0x10FFFF;
    // The smallest code point each sequence length may spell.
    const uint32_t kSmallestCodePoint[5] = { 0, 0, 0x80, 0x800, 0x10000 };

    inline bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    inline bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    // The sequence length a lead byte announces; 0 for a byte that cannot
    // start one.
    inline int SequenceLength(uint8_t lead)
    {
        if (lead < 0x80)
            return 1;
        if ((lead >> 5) == 0x6)
            return 2;
        if ((lead >> 4) == 0xE)
            return 3;
        if ((lead >> 3) == 0x1E)
            return 4;
        return 0;
    }

    // One code point from [p, end), p < end. The sequence's shape is checked
    // before the unchecked decoder runs, so it reads only whole sequences
    // inside the input; a malformed byte yields U+FFFD and is skipped alone.
    inline uint32_t NextCodePoint(const uint8_t*& p, const uint8_t* end)
    {
        const int length = SequenceLength(*p);
        if (length == 1)
            return *p++;
        bool wellFormed = length != 0 && end - p >= length;
        for (int i = 1; wellFormed && i < length; ++i)
            wellFormed = (p[i] & 0xC0) == 0x80;
        if (!wellFormed)
        {
            ++p;
            return kReplacementCharacter;
        }
        const uint8_t* const start = p;
        const uint32_t codePoint = utf8::unchecked::next(p);
        // An overlong form or a surrogate would let "/" or NUL through under
        // another spelling: its lead byte is malformed like any other.
        if (codePoint < kSmallestCodePoint[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        {
            p = start + 1;
            return kReplacementCharacter;
        }
        return codePoint <= kLastCodePoint ? codePoint : kReplacementCharacter;
    }

    inline UTF16* AppendUTF16(uint32_t codePoint, UTF16* out)
    {
        if (codePoint <= 0xFFFF)
        {
            *out++ = UTF16(codePoint);
            return out;
        }
        *out++ = UTF16((codePoint >> 10) + 0xD7C0);
        *out++ = UTF16((codePoint & 0x3FF) | 0xDC00);
        return out;
    }

    // At most 3 bytes per unit: a pair of 2 units takes 4.
    char* EncodeUTF16(const UTF16* units, int count, char* out)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t codePoint = units[i];
            if (IsHighSurrogate(codePoint) && i + 1 < count && IsLowSurrogate(units[i + 1]))
            {
                codePoint = (codePoint << 10) + units[i + 1] - 0x35FDC00;
                ++i;
            }
            out = utf8::unchecked::append(codePoint, out);
        }
        return out;
    }
}

bool ConvertUTF8toUTF16(const char* bytes, int length, UTF16* units, int& outCount)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* const end = length > 0 ? p + length : p;
    UTF16* out = units;
    while (p < end)
        out = AppendUTF16(NextCodePoint(p, end), out);
    outCount = int(out - units);
    return true;
}

bool ConvertUTF8toUTF32(const char* bytes, int length, uint32_t* codePoints, int& outCount)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* const end = length > 0 ? p + length : p;
    uint32_t* out = codePoints;
    while (p < end)
        *out++ = NextCodePoint(p, end);
    outCount = int(out - codePoints);
    return true;
}

bool ConvertUTF16toUTF8(const UTF16* units, int count, char* bytes, int& outCount)
{
    outCount = count > 0 ? int(EncodeUTF16(units, count, bytes) - bytes) : 0;
    return true;
}

void ConvertUTF16toUTF8(const UTF16* units, int count, core::string& text)
{
    text.clear();
    if (count <= 0)
        return;
    const size_t maximum = 4 * size_t(count);
    if (maximum > core::string::get_internal_capacity())
        text.reserve(maximum);
    text.resize(maximum);
    char* const begin = text.begin();
    text.resize(size_t(EncodeUTF16(units, count, begin) - begin));
}

void ConvertUTF8toUTF16(const core::string& text, dynamic_array<UTF16>& units)
{
    units.resize_uninitialized(0);
    if (units.capacity() < text.size())
        units.reserve(text.size());
    units.resize_uninitialized(text.size());
    int count = 0;
    ConvertUTF8toUTF16(text.data(), int(text.size()), units.begin(), count);
    units.resize_uninitialized(size_t(count));
}

bool IsUtf16InAsciiRange(const UTF16* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

bool FastTestAndConvertUtf16ToAscii(char* bytes, const UTF16* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        bytes[i] = char(units[i]);
    }
    return true;
}

// Fuzz target of the UTF-8, UTF-16 and UTF-32 conversions: the input is read
// once as UTF-8 bytes and once as little-endian UTF-16 units. Each output
// buffer has exactly the documented worst-case size, so a conversion that
// writes more is reported.

#include "External/Unicode/UTF8.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <string.h>

#include <string>

namespace
{
void ConvertAsUTF8(const char* bytes, int length)
{
    FuzzBuffer units(size_t(length) * sizeof(UTF16));
    int unitCount = -1;
    ConvertUTF8toUTF16(bytes, length, units.As<UTF16>(), unitCount);
    FuzzCheck(unitCount >= 0 && unitCount <= length, "UTF-16 count outside its buffer");

    FuzzBuffer codePoints(size_t(length) * sizeof(uint32_t));
    int codePointCount = -1;
    ConvertUTF8toUTF32(bytes, length, codePoints.As<uint32_t>(), codePointCount);
    FuzzCheck(codePointCount >= 0 && codePointCount <= length, "UTF-32 count outside its buffer");
    for (int i = 0; i < codePointCount; ++i)
        FuzzCheck(codePoints.As<uint32_t>()[i] <= 0x10FFFF, "code point above U+10FFFF");

    dynamic_array<UTF16> array(kMemTempAlloc);
    ConvertUTF8toUTF16(core::string(bytes, size_t(length)), array);
    FuzzCheck(int(array.size()) == unitCount && (unitCount == 0 || memcmp(array.data(), units.data(), size_t(unitCount) * 2) == 0),
        "UTF-8 to UTF-16 forms differ");

    // The mark test stops at the first mismatch, so a terminated copy is enough.
    const std::string terminated(bytes, size_t(length));
    HasUTF8BOM(terminated.c_str());
}

void ConvertAsUTF16(const UTF16* units, int count)
{
    FuzzBuffer bytes(size_t(count) * 3);
    int byteCount = -1;
    ConvertUTF16toUTF8(units, count, bytes.As<char>(), byteCount);
    FuzzCheck(byteCount >= 0 && byteCount <= count * 3, "UTF-8 count outside its buffer");

    core::string text;
    ConvertUTF16toUTF8(units, count, text);
    FuzzCheck(int(text.size()) == byteCount && (byteCount == 0 || memcmp(text.data(), bytes.data(), size_t(byteCount)) == 0),
        "UTF-16 to UTF-8 forms differ");

    FuzzBuffer ascii(static_cast<size_t>(count));
    const bool inAscii = IsUtf16InAsciiRange(units, count);
    FuzzCheck(FastTestAndConvertUtf16ToAscii(ascii.As<char>(), units, count) == inAscii, "ASCII test and conversion disagree");
    if (count > 0)
        HasUTF16BOM(units);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    if (size > (1u << 20))
        return 0;
    ConvertAsUTF8(reinterpret_cast<const char*>(data), int(size));

    const size_t count = size / 2;
    FuzzBuffer units(count * sizeof(UTF16));
    for (size_t i = 0; i < count; ++i)
        units.As<UTF16>()[i] = UTF16(data[2 * i] | (data[2 * i + 1] << 8));
    ConvertAsUTF16(units.As<UTF16>(), int(count));
    return 0;
}

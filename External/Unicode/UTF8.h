#pragma once
// Conversion between the engine's UTF-8 text and the UTF-16 units of the
// scripting runtime, the GUI and text rendering, UTF-32 code points for text
// input, the ASCII fast paths of script-string marshalling and the
// byte-order-mark tests.
//
// Well-formed input converts exactly. Malformed UTF-8 is never read past its
// end: a byte that starts no complete sequence (a stray continuation byte,
// an invalid lead byte, a sequence with a missing continuation byte or cut
// by the end of the input, the lead byte of an overlong form or of an encoded
// surrogate) becomes U+FFFD on its own, and a sequence above U+10FFFF becomes
// one U+FFFD. A lone UTF-16 surrogate is encoded by itself.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

typedef uint8_t UTF8;
typedef uint16_t UTF16;

// True when the bytes start with EF BB BF; stops at the first mismatch, so a
// shorter terminated text is never read past its terminator.
inline bool HasUTF8BOM(const UTF8* bytes)
{
    return bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

inline bool HasUTF8BOM(const char* text)
{
    return HasUTF8BOM(reinterpret_cast<const UTF8*>(text));
}

// True when 16-bit text starts with a byte-order mark in either byte order.
constexpr bool HasUTF16BOM(const UTF16* units)
{
    return units[0] == 0xFEFF || units[0] == 0xFFFE;
}

// units holds at least length units; outCount receives the units written.
// A code point above U+FFFF becomes a surrogate pair. Always true.
bool ConvertUTF8toUTF16(const char* bytes, int length, UTF16* units, int& outCount);
// codePoints holds at least length values. Always true.
bool ConvertUTF8toUTF32(const char* bytes, int length, uint32_t* codePoints, int& outCount);
// bytes holds at least 3 x count bytes; no terminator is written. Always true.
bool ConvertUTF16toUTF8(const UTF16* units, int count, char* bytes, int& outCount);

// Replaces the string's text; its label stays.
void ConvertUTF16toUTF8(const UTF16* units, int count, core::string& text);
// Replaces the array's content.
void ConvertUTF8toUTF16(const core::string& text, dynamic_array<UTF16>& units);

// True when every unit is below 128 (also for no units).
bool IsUtf16InAsciiRange(const UTF16* units, int count);
// One byte per unit, no terminator; false at the first unit of 128 or more,
// with the bytes before it already written.
bool FastTestAndConvertUtf16ToAscii(char* bytes, const UTF16* units, int count);

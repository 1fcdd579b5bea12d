#pragma once
// Small text services of fixed output: byte-order-mark detection for text
// files, the eight-digit hexadecimal name generator and the 32-bit hash of a
// C string.

#include <stddef.h>
#include <stdint.h>

namespace ByteOrderMark
{
    enum Mark
    {
        kNone = 0,
        kUTF8 = 1, // EF BB BF
        kUTF7 = 2, // 2B 2F 76, and a fourth byte
        kUTF16BigEndian = 3, // FE FF
        kUTF16LittleEndian = 4, // FF FE
        kUTF32BigEndian = 5, // 00 00 FE FF
        kUTF32LittleEndian = 6, // FF FE 00 00
    };

    // The mark that starts the first size bytes. The four-byte marks win
    // over the two-byte ones; UTF-7 and UTF-32 need four bytes.
    int IdentifyMark(const void* bytes, size_t size);
}

// Eight upper-case hexadecimal digits of a 32-bit value, most significant
// first, as "%08X" prints them; a zero follows so the digits can be used as
// a C string.
class UInt32HexStringGenerator
{
public:
    UInt32HexStringGenerator() { Set(0); }

    void Set(uint32_t value);

    const char* GetString() const { return m_Characters; }

private:
    char m_Characters[9];
};

// XXH32 of the bytes before the terminator with the engine's string seed:
// the same value the engine's hash containers give the same text.
uint32_t ComputeStringHash32(const char* text);

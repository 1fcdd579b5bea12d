#include "Runtime/Utilities/TextUtilities.h"

#include "Runtime/Core/Containers/hash_functions.h"

#include <string.h>

namespace ByteOrderMark
{
    namespace
    {
        // The two- and three-byte marks.
        int IdentifyShortMark(const unsigned char* b, bool canBeUTF8)
        {
            switch (b[0])
            {
                case 0xEF: return (canBeUTF8 && b[1] == 0xBB && b[2] == 0xBF) ? kUTF8 : kNone;
                case 0xFE: return b[1] == 0xFF ? kUTF16BigEndian : kNone;
                case 0xFF: return b[1] == 0xFE ? kUTF16LittleEndian : kNone;
                default: return kNone;
            }
        }
    }

    int IdentifyMark(const void* bytes, size_t size)
    {
        const unsigned char* const b = static_cast<const unsigned char*>(bytes);
        if (size >= 4)
        {
            switch (b[0])
            {
                case 0x00: return (b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) ? kUTF32BigEndian : kNone;
                case 0xFF:
                    if (b[1] != 0xFE)
                        return kNone;
                    return (b[2] == 0x00 && b[3] == 0x00) ? kUTF32LittleEndian : kUTF16LittleEndian;
                case 0x2B: return (b[1] == 0x2F && b[2] == 0x76) ? kUTF7 : kNone;
                default: return IdentifyShortMark(b, true);
            }
        }
        if (size < 2)
            return kNone;
        return IdentifyShortMark(b, size == 3);
    }
}

void UInt32HexStringGenerator::Set(uint32_t value)
{
    // One nibble per byte, lowest nibble in the lowest byte ...
    uint64_t x = value;
    x = ((x & 0xFFFF0000ull) << 16) | (x & 0x0000FFFFull);
    x = ((x & 0x0000FF000000FF00ull) << 8) | (x & 0x000000FF000000FFull);
    x = ((x & 0x00F000F000F000F0ull) << 4) | (x & 0x000F000F000F000Full);
    // ... then the most significant nibble first in memory (little-endian).
    x = __builtin_bswap64(x);
    // Bit 4 of nibble + 6 is set exactly for the nibbles 10 to 15.
    const uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    x += 0x3030303030303030ull + letters * 7;
    memcpy(m_Characters, &x, 8);
    m_Characters[8] = 0;
}

uint32_t ComputeStringHash32(const char* text)
{
    return core::detail::hash_bytes(text, strlen(text));
}

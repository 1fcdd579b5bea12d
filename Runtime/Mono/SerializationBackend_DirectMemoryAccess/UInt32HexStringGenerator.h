#pragma once
// The name of a managed-reference registry entry: its index as 8 upper-case
// hexadecimal digits, most significant first ("00000000", "0000000B").

#include <stdint.h>

struct UInt32HexStringGenerator
{
    void Set(uint32_t value)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        for (int i = 7; i >= 0; --i, value >>= 4)
            text[i] = kDigits[value & 0xF];
        text[8] = '\0';
    }
    const char* c_str() const { return text; }

    char text[9] = "00000000";
};

#include "Runtime/Math/FloatConversion.h"

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

FloatToHalfConverter::ExponentEntry FloatToHalfConverter::m_ExponentTable[256];

float NextToward(float from, float to)
{
    if (from == to)
        return from;
    if (from == 0.0f)
        return BitsAsFloat(from < to ? 0x00000001u : 0x80000001u);

    // Stepping the bit pattern moves the magnitude; which way depends on the sign.
    uint32_t bits = FloatAsBits(from);
    if ((to <= from) == (from >= 0.0f))
        --bits;
    else
        ++bits;
    return BitsAsFloat(bits);
}

void FloatToHalfConverter::InitializePrecomputeTables()
{
    for (int index = 0; index < 256; ++index)
    {
        const int exponent = index - 127;
        ExponentEntry& entry = m_ExponentTable[index];
        if (exponent < -25)
        {
            entry.base = 0;
            entry.shift = 24;
        }
        else if (exponent < -14)
        {
            entry.base = static_cast<uint16_t>(0x400 >> (-15 - exponent));
            entry.shift = static_cast<uint8_t>(125 - index);
        }
        else if (exponent <= 15)
        {
            entry.base = static_cast<uint16_t>((exponent + 15) << 11);
            entry.shift = 12;
        }
        else if (exponent <= 127)
        {
            entry.base = 0xF800;
            entry.shift = 24;
        }
        else
        {
            // Infinity and NaN keep their mantissa.
            entry.base = 0xF800;
            entry.shift = 12;
        }
    }
}

void InitializeHalfConversionTables(void*)
{
    FloatToHalfConverter::InitializePrecomputeTables();
}

void InitFloatExceptions()
{
}

// Filled by the ordered start-up, before any converting code runs.
static RegisterRuntimeInitializeAndCleanup sInitializePrecomputeTables(InitializeHalfConversionTables, nullptr, 0);

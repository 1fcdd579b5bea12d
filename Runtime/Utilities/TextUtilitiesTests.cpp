#include "Runtime/Utilities/TextUtilities.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <stdio.h>

UNIT_TEST_SUITE(TextUtilities)
{
    struct MarkCase
    {
        unsigned char bytes[4];
        size_t size;
        int expected;
    };

    TEST(IdentifyMark_ShortOrUnknownBuffers)
    {
        const MarkCase cases[] =
        {
            { { 0xEF, 0xBB, 0xBF, 0x41 }, 4, 1 }, // UTF-8 mark followed by text
            { { 0xEF, 0xBB, 0x00, 0x00 }, 2, 0 }, // the UTF-8 mark needs three bytes
            { { 0xFF, 0xFE, 0x41, 0x00 }, 4, 4 }, // UTF-16 little-endian followed by 'A'
            { { 0xFE, 0xFF, 0x00, 0x41 }, 4, 3 },
            { { 0x2B, 0x2F, 0x76, 0x00 }, 3, 0 }, // UTF-7 needs four bytes
            { { 0x00, 0x00, 0xFE, 0x00 }, 4, 0 },
            { { 0xFF, 0x00, 0x00, 0x00 }, 1, 0 },
            { { 0x41, 0x42, 0x43, 0x44 }, 4, 0 },
            { { 0x00, 0x00, 0x00, 0x00 }, 0, 0 },
        };
        for (const MarkCase& markCase : cases)
            CHECK_EQUAL(markCase.expected, ByteOrderMark::IdentifyMark(markCase.bytes, markCase.size));
    }

    TEST(UInt32HexStringGenerator_PrintsLikeUpperCaseHex)
    {
        const uint32_t values[] = { 0x12345678u, 0u, 0xDEADBEEFu, 0xFFFFFFFFu, 0x0A0B0C0Du, 0x9F00A1u };
        for (uint32_t value : values)
        {
            char expected[16];
            snprintf(expected, sizeof(expected), "%08X", value);
            UInt32HexStringGenerator generator;
            generator.Set(value);
            CHECK_EQUAL(expected, generator.GetString());
        }
    }

    TEST(ComputeStringHash32_EqualsTheEngineStringHash)
    {
        const char* const texts[] = { "", "a", "Transform", "a longer text with several words" };
        for (const char* text : texts)
            CHECK_EQUAL(core::hash<core::string>()(core::string(text)), ComputeStringHash32(text));
    }
}

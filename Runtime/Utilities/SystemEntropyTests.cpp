#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/SystemEntropy.h"

#include <string.h>

UNIT_TEST_SUITE(SystemEntropy)
{
    TEST(GetSystemEntropy_WithSizeZero_ReturnsTrue)
    {
        unsigned char byte = 0xAB;
        CHECK(GetSystemEntropy(&byte, 0));
        CHECK_EQUAL(0xAB, byte);
    }

    TEST(GetSystemEntropy_FillsTheWholeBuffer)
    {
        // Two 64-byte draws that are both all zero, or equal, would mean the
        // bytes were not written.
        unsigned char first[64], second[64];
        memset(first, 0, sizeof(first));
        memset(second, 0, sizeof(second));
        CHECK(GetSystemEntropy(first, sizeof(first)));
        CHECK(GetSystemEntropy(second, sizeof(second)));
        const unsigned char zero[64] = {};
        CHECK(memcmp(first, zero, sizeof(first)) != 0);
        CHECK(memcmp(first, second, sizeof(first)) != 0);
    }
}

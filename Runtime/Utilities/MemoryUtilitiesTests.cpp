#include "Runtime/Utilities/MemoryUtilities.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

UNIT_TEST_SUITE(MemoryUtilities)
{
    void Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodifiedCases(Testing::TestCaseEmitter<int>& emitter)
    {
        const struct
        {
            const char* name;
            int argument;
        } cases[] = { { "1", 1 }, { "2", 2 }, { "3", 3 }, { "4", 4 } };
        for (const auto& testCase : cases)
            emitter.WithName(testCase.name).WithValues(testCase.argument);
    }

    PARAMETRIC_TEST(Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodified, Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodifiedCases, int byteCount)
    {
        const uint32_t pattern = 0xAABBCCDD;
        const unsigned char* patternBytes = reinterpret_cast<const unsigned char*>(&pattern);
        unsigned char buffer[5];
        memset(buffer, 0, sizeof(buffer));

        memset32(buffer, pattern, size_t(byteCount));

        for (int j = 0; j < byteCount; ++j)
            CHECK_EQUAL(unsigned(patternBytes[j % 4]), unsigned(buffer[j]));
        for (int j = byteCount; j < 5; ++j)
            CHECK_EQUAL(0u, unsigned(buffer[j]));
    }
}

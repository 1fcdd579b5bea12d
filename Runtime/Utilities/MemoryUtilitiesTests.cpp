#include "Runtime/Utilities/MemoryUtilities.h"

#include "Runtime/Testing/Testing.h"
#include "Runtime/Testing/CaseTestRegistration.h"

#include <stdint.h>
#include <string.h>

UNIT_TEST_SUITE(MemoryUtilities)
{
    void Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodified(int byteCount)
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

    CaseTestRegistration<int> testMemset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodified(
        "Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodified", UnitTestSuite::GetSuiteName(),
        UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, &Memset32_CheckPatternHasBeenFilledUpToByteCount_RemainingBytesUnmodified,
        { { "1", 1 }, { "2", 2 }, { "3", 3 }, { "4", 4 } });
}

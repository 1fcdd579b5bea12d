#include "Runtime/Utilities/BitSetUtility.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

UNIT_TEST_SUITE(BitSetUtility)
{
    const uint32_t kBitCount = 1029;

    TEST(TestAndSetBit)
    {
        uint32_t* bits = BitSetUtility::CreateBitSet(kBitCount, kMemTempAlloc);
        for (uint32_t i = 0; i < kBitCount; ++i)
            CHECK(!TestBit(bits, i));
        for (uint32_t i = 0; i < kBitCount; ++i)
            SetBit(bits, i, i % 3 == 0);
        for (uint32_t i = 0; i < kBitCount; ++i)
            CHECK_EQUAL(i % 3 == 0, TestBit(bits, i));
        BitSetUtility::DestroyBitSet(bits, kMemTempAlloc);
    }

    TEST(CopyBits)
    {
        uint32_t* bitsSrc = BitSetUtility::CreateBitSet(kBitCount, kMemTempAlloc);
        uint32_t* bitsDst = BitSetUtility::CreateBitSet(kBitCount, kMemTempAlloc);
        for (uint32_t i = 0; i < kBitCount; ++i)
            SetBit(bitsSrc, i, i % 3 == 0);
        BitSetUtility::CopyBits(bitsSrc, 53, 907, bitsDst, 117);
        for (uint32_t i = 0; i < kBitCount; ++i)
        {
            if (i >= 117 && i < 1024)
                CHECK_EQUAL((i - 64) % 3 == 0, TestBit(bitsDst, i));
            else
                CHECK(!TestBit(bitsDst, i));
        }
        BitSetUtility::DestroyBitSet(bitsSrc, kMemTempAlloc);
        BitSetUtility::DestroyBitSet(bitsDst, kMemTempAlloc);
    }
}

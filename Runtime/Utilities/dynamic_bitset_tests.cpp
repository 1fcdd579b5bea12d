#include "Runtime/Utilities/dynamic_bitset.h"

#include "Runtime/Utilities/BitSetUtility.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

// Construction and resizing of the bit set and the block count of raw bit
// sets, which no other suite covers.
UNIT_TEST_SUITE(DynamicBitSet)
{
    TEST(Constructor_WithZeroBits_HasNoStorage)
    {
        dynamic_bitset set(0, 0, kMemTest);
        CHECK_EQUAL(0u, set.num_blocks());
        CHECK(set.blocks() == nullptr);
    }

    TEST(Constructor_BlockCount_IsBitsRoundedUpToWords)
    {
        struct Case
        {
            size_t bits;
            size_t blocks;
        };
        const Case cases[] = { { 1, 1 }, { 32, 1 }, { 33, 2 }, { 64, 2 }, { 70, 3 } };
        for (const Case& testCase : cases)
        {
            dynamic_bitset set(testCase.bits, 0, kMemTest);
            CHECK_EQUAL(testCase.blocks, set.num_blocks());
            CHECK_EQUAL(testCase.bits, set.size());
        }
    }

    TEST(Constructor_WithAllOnesValue_SetsOnlyTheLow64Bits)
    {
        dynamic_bitset set(70, ~uint64_t(0), kMemTest);
        for (size_t bit = 0; bit < 70; ++bit)
            CHECK_EQUAL(bit < 64, set.test(bit));
    }

    TEST(Constructor_WithValue_SetsBitsFromBitZero)
    {
        dynamic_bitset set(6, 41, kMemTest);
        const bool expected[] = { true, false, false, true, false, true };
        for (size_t bit = 0; bit < 6; ++bit)
            CHECK_EQUAL(expected[bit], set.test(bit));
        CHECK_EQUAL(41u, set.blocks()[0]);
    }

    TEST(resize_GrowingWithTrue_SetsNewBitsAndClearsBitsPastTheEnd)
    {
        dynamic_bitset set(3, 5, kMemTest);
        set.resize(40, true);
        CHECK_EQUAL(2u, set.num_blocks());
        for (size_t bit = 0; bit < 40; ++bit)
            CHECK_EQUAL(bit != 1, set.test(bit));
        CHECK_EQUAL(0xFFu, set.blocks()[1]);
    }

    TEST(resize_ShrinkingBack_KeepsCommonBitsAndClearsTheRestOfTheBlock)
    {
        dynamic_bitset set(3, 5, kMemTest);
        set.resize(40, true);
        set.resize(3, true);
        CHECK_EQUAL(1u, set.num_blocks());
        CHECK_EQUAL(5u, set.blocks()[0]);
    }

    TEST(resize_GrowingWithFalse_LeavesNewBitsClear)
    {
        dynamic_bitset set(3, 7, kMemTest);
        set.resize(33, false);
        CHECK_EQUAL(7u, set.blocks()[0]);
        CHECK_EQUAL(0u, set.blocks()[1]);
    }

    TEST(resize_ToZero_FreesTheBlocks)
    {
        dynamic_bitset set(40, 1, kMemTest);
        set.resize(0);
        CHECK_EQUAL(0u, set.size());
        CHECK_EQUAL(0u, set.num_blocks());
        CHECK(set.blocks() == nullptr);
    }

    TEST(from_blocks_ShorterRange_ClearsTheBlocksItDoesNotReach)
    {
        dynamic_bitset set(70, ~uint64_t(0), kMemTest);
        const uint32_t words[] = { 0xFFFFFFFFu, 0x12345678u };
        set.from_blocks(words, words + 2);
        uint32_t written[3] = { 1, 1, 1 };
        set.to_blocks(written);
        CHECK_EQUAL(0xFFFFFFFFu, written[0]);
        CHECK_EQUAL(0x12345678u, written[1]);
        CHECK_EQUAL(0u, written[2]);
        set.from_blocks(nullptr, nullptr);
        CHECK_EQUAL(0u, set.blocks()[0]);
    }

    TEST(from_blocks_LongerRange_TakesOneWordPerBlockAndClearsBitsPastTheEnd)
    {
        dynamic_bitset set(40, 0, kMemTest);
        const uint32_t words[] = { 0xAAAAAAAAu, 0xFFFFFFFFu, 0xFFFFFFFFu };
        set.from_blocks(words, words + 3);
        CHECK_EQUAL(0xAAAAAAAAu, set.blocks()[0]);
        CHECK_EQUAL(0xFFu, set.blocks()[1]);
    }

    TEST(GetNumberOfBlocks_RoundsUpToWholeBlocks)
    {
        CHECK_EQUAL(0u, BitSetUtility::GetNumberOfBlocks(0));
        CHECK_EQUAL(1u, BitSetUtility::GetNumberOfBlocks(32));
        CHECK_EQUAL(2u, BitSetUtility::GetNumberOfBlocks(33));
    }
}

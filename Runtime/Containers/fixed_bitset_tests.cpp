#include "Runtime/Containers/fixed_bitset.h"

#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <algorithm>

UNIT_TEST_SUITE(FixedBitSet)
{
    typedef fixed_bitset<48, unsigned short> BitSet48;
    typedef fixed_bitset<49, unsigned short> BitSet49;

    // A set whose 16-bit words 0 to 2 are the given values; a fourth word stays 0.
    template<typename BitSet>
    BitSet FromWords(uint16_t word0, uint16_t word1, uint16_t word2)
    {
        const uint16_t words[] = { word0, word1, word2 };
        BitSet bitset;
        for (size_t bit = 0; bit < 48; ++bit)
            bitset.set(bit, (words[bit / 16] >> (bit % 16)) & 1);
        return bitset;
    }

    template<typename BitSet>
    void CheckWords(const BitSet& bitset, int word0, int word1, int word2)
    {
        CHECK_EQUAL(word0, bitset.word(0));
        CHECK_EQUAL(word1, bitset.word(1));
        CHECK_EQUAL(word2, bitset.word(2));
    }

    TEST(NoneAndAny)
    {
        fixed_bitset<100, unsigned short> bitset;
        CHECK(bitset.none());
        CHECK(!bitset.any());
        bitset.set(90);
        CHECK(!bitset.none());
        CHECK(bitset.any());
    }

    TEST(Equality)
    {
        const BitSet48 a = FromWords<BitSet48>(0x0011, 0x0220, 0x3300);
        const BitSet48 sameAsA = FromWords<BitSet48>(0x0011, 0x0220, 0x3300);
        const BitSet48 b = FromWords<BitSet48>(0xFFFF, 0x0020, 0x3000);
        CHECK(a == sameAsA);
        CHECK(!(a != sameAsA));
        CHECK(a != b);
        CHECK(!(a == b));
        CHECK(BitSet48() == BitSet48());
    }

    template<typename BitSet>
    void CheckSortable()
    {
        dynamic_array<BitSet> sets(kMemDynamicArray);
        sets.push_back(FromWords<BitSet>(0x0011, 0x0220, 0x3300));
        sets.push_back(FromWords<BitSet>(0x4400, 0x0550, 0x0067));
        sets.push_back(FromWords<BitSet>(0x4400, 0x0550, 0x0065));
        sets.push_back(FromWords<BitSet>(0, 0, 0));
        std::sort(sets.begin(), sets.end());
        CheckWords(sets[0], 0, 0, 0);
        CheckWords(sets[1], 0x4400, 0x0550, 0x0065);
        CheckWords(sets[2], 0x4400, 0x0550, 0x0067);
        CheckWords(sets[3], 0x0011, 0x0220, 0x3300);
    }

    TEST(Sortable_MultipleOfWordSize)
    {
        CheckSortable<BitSet48>();
    }

    TEST(Sortable_MultipleOfWordSizePlusOne)
    {
        CheckSortable<BitSet49>();
    }

    template<typename BitSet>
    void CheckLogicOps()
    {
        const BitSet a = FromWords<BitSet>(0x0011, 0x0220, 0x3300);
        const BitSet b = FromWords<BitSet>(0xFFFF, 0x0020, 0x3000);
        CheckWords(a | b, 0xFFFF, 0x0220, 0x3300);
        CheckWords(a & b, 0x0011, 0x0020, 0x3000);
        CheckWords(a ^ b, 0xFFEE, 0x0200, 0x0300);
        CheckWords(~a, 0xFFEE, 0xFDDF, 0xCCFF);
    }

    TEST(LogicOps_MultipleOfWordSize)
    {
        CheckLogicOps<BitSet48>();
    }

    TEST(LogicOps_MultipleOfWordSizePlusOne)
    {
        CheckLogicOps<BitSet49>();
    }

    template<typename BitSet>
    void CheckSetAndTest()
    {
        BitSet bitset;
        bitset.set(21);
        for (size_t i = 0; i < 24; ++i)
            CHECK_EQUAL(i == 21, bitset.test(i));
    }

    TEST(SetAndTest_SingleWord)
    {
        CheckSetAndTest<fixed_bitset<24, unsigned int> >();
    }

    TEST(SetAndTest_MultipleWords)
    {
        CheckSetAndTest<fixed_bitset<24, unsigned char> >();
    }

    template<typename BitSet>
    void CheckSetWithValue()
    {
        BitSet bitset;
        bitset.set(13, true);
        CHECK(bitset.test(13));
        CHECK(!bitset.test(12));
        bitset.set(13, false);
        CHECK(!bitset.test(13));
        CHECK(bitset.none());
    }

    TEST(SetWithValueArgument_SingleWord)
    {
        CheckSetWithValue<fixed_bitset<24, unsigned int> >();
    }

    TEST(SetWithValueArgument_MultipleWords)
    {
        CheckSetWithValue<fixed_bitset<24, unsigned char> >();
    }
}

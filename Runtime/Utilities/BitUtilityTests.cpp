#include "Runtime/Utilities/BitUtility.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

UNIT_TEST_SUITE(BitUtility)
{
    const uint64_t kWords64[] = {
        0x8000000080000000ull, 0xcafe1337deadbeefull, 0x1234567890abcdefull, 0xffffffffffffffffull,
        0xf00d1337baad4321ull, 0ull, 0xfecd5686d791bcadull, 0x43218765ba09fedcull,
    };
    const uint32_t kWords32[] = {
        0x80000000u, 0xcafe1337u, 0x12345678u, 0xffffffffu, 0xbaadd00du, 0xfecd5686u, 0xd791bcadu, 0x43218765u,
    };

    template<typename Word, int Count>
    void CheckArrayBitCount(const Word* words)
    {
        int expected = 0;
        for (int i = 0; i < Count; ++i)
            expected += sizeof(Word) == 8 ? BitsInMask64(uint64_t(words[i])) : BitsInMask32(uint32_t(words[i]));
        CHECK_EQUAL(expected, int(BitsInMask<Count>(words)));
    }

    TEST(Math_BitsInMask32)
    {
        CHECK_EQUAL(0, BitsInMask32(0u));
        CHECK_EQUAL(32, BitsInMask32(0xffffffffu));
        CHECK_EQUAL(1, BitsInMask32(1u));
        CHECK_EQUAL(1, BitsInMask32(0x80000000u));
        CHECK_EQUAL(2, BitsInMask32(0x80000001u));
        CHECK_EQUAL(3, BitsInMask32(0x00010101u));
        CHECK_EQUAL(24, BitsInMask32(0xffffff00u));
        CHECK_EQUAL(19, BitsInMask32(0xcafe1337u));
    }

    TEST(Math_BitsInMask64)
    {
        CHECK_EQUAL(0, BitsInMask64(0ull));
        CHECK_EQUAL(64, BitsInMask64(0xffffffffffffffffull));
        CHECK_EQUAL(1, BitsInMask64(1ull));
        CHECK_EQUAL(2, BitsInMask64(0x8000000080000000ull));
        CHECK_EQUAL(2, BitsInMask64(0x8000000000000001ull));
        CHECK_EQUAL(3, BitsInMask64(0x0000010000010001ull));
        CHECK_EQUAL(24, BitsInMask64(0xffffff0000000000ull));
        CHECK_EQUAL(19, BitsInMask64(0xcafe1337ull));
        CHECK_EQUAL(43, BitsInMask64(0xcafe1337deadbeefull));
    }

    TEST(Math_HighestBit32)
    {
        CHECK_EQUAL(-1, HighestBit(0u));
        CHECK_EQUAL(0, HighestBit(1u));
        CHECK_EQUAL(1, HighestBit(2u));
        CHECK_EQUAL(1, HighestBit(3u));
        CHECK_EQUAL(31, HighestBit(0x80000000u));
        CHECK_EQUAL(30, HighestBit(0x40000001u));
        CHECK_EQUAL(31, HighestBit(0xffffffffu));
        CHECK_EQUAL(12, HighestBit(0x1234u));
    }

    TEST(Math_HighestBit64)
    {
        CHECK_EQUAL(-1, HighestBit64(0ull));
        CHECK_EQUAL(0, HighestBit64(1ull));
        CHECK_EQUAL(1, HighestBit64(2ull));
        CHECK_EQUAL(1, HighestBit64(3ull));
        CHECK_EQUAL(31, HighestBit64(0x80000000ull));
        CHECK_EQUAL(30, HighestBit64(0x40000001ull));
        CHECK_EQUAL(31, HighestBit64(0xffffffffull));
        CHECK_EQUAL(12, HighestBit64(0x1234ull));
        CHECK_EQUAL(63, HighestBit64(0x8000000000000000ull));
        CHECK_EQUAL(62, HighestBit64(0x4000000000000001ull));
        CHECK_EQUAL(63, HighestBit64(0xffffffffffffffffull));
    }

    TEST(Math_LowestBit32)
    {
        CHECK_EQUAL(-1, LowestBit(0u));
        CHECK_EQUAL(0, LowestBit(1u));
        CHECK_EQUAL(1, LowestBit(2u));
        CHECK_EQUAL(0, LowestBit(3u));
        CHECK_EQUAL(0, LowestBit(0xffffffffu));
        CHECK_EQUAL(15, LowestBit(0x80008000u));
        CHECK_EQUAL(16, LowestBit(0x00030000u));
        CHECK_EQUAL(31, LowestBit(0x80000000u));
    }

    TEST(Math_BitsInArray_64bit_4elements)
    {
        CheckArrayBitCount<uint64_t, 4>(kWords64);
    }

    TEST(Math_BitsInArray_64bit_5elements)
    {
        CheckArrayBitCount<uint64_t, 5>(kWords64);
    }

    TEST(Math_BitsInArray_64bit_7elements)
    {
        CheckArrayBitCount<uint64_t, 7>(kWords64);
    }

    TEST(Math_BitsInArray_64bit_8elements)
    {
        CheckArrayBitCount<uint64_t, 8>(kWords64);
    }

    TEST(Math_BitsInArray_32bit_4elements)
    {
        CheckArrayBitCount<uint32_t, 4>(kWords32);
    }

    TEST(Math_BitsInArray_32bit_5elements)
    {
        CheckArrayBitCount<uint32_t, 5>(kWords32);
    }

    TEST(Math_BitsInArray_32bit_7elements)
    {
        CheckArrayBitCount<uint32_t, 7>(kWords32);
    }

    TEST(Math_BitsInArray_32bit_8elements)
    {
        CheckArrayBitCount<uint32_t, 8>(kWords32);
    }

    typedef Testing::TestCaseEmitter<unsigned long, unsigned long> PowerOfTwoEmitter;

    void CommonPowerOfTwo(PowerOfTwoEmitter& emitter)
    {
        emitter.WithName("zero").WithValues(0, 0);
        emitter.WithName("one").WithValues(1, 1);
        emitter.WithName("A power of two").WithValues(32, 32);
        emitter.WithName("Sum of two powers of two").WithValues(0x440000, 0x800000);
        emitter.WithName("10 less than 8th power of two").WithValues(246, 256);
        emitter.WithName("1 more than 16th power of two").WithValues(65537, 131072);
    }

    void OneLessThanPowersOfTwo(PowerOfTwoEmitter& emitter, int firstPower, int lastPower)
    {
        for (int power = firstPower; power <= lastPower; ++power)
        {
            const unsigned long powerOfTwo = 1ul << power;
            emitter.WithName(Format("One less than 2 power %d", power)).WithValues(powerOfTwo - 1, powerOfTwo);
        }
    }

    void OneLessThanPowerOfTwo32Bit(PowerOfTwoEmitter& emitter)
    {
        OneLessThanPowersOfTwo(emitter, 2, 31);
    }

    void OneLessThanPowerOfTwo64Bit(PowerOfTwoEmitter& emitter)
    {
        OneLessThanPowersOfTwo(emitter, 32, 63);
    }

    void NextPowerOfTwoUInt32(PowerOfTwoEmitter& emitter)
    {
        CommonPowerOfTwo(emitter);
        OneLessThanPowerOfTwo32Bit(emitter);
        emitter.WithName("Highest power of two 32 bit").WithValues(2147483648ul, 2147483648ul);
        emitter.WithName("Max value for UInt32").WithValues(4294967295ul, 0);
    }

    void NextPowerOfTwoUInt64(PowerOfTwoEmitter& emitter)
    {
        CommonPowerOfTwo(emitter);
        OneLessThanPowerOfTwo32Bit(emitter);
        OneLessThanPowerOfTwo64Bit(emitter);
        emitter.WithName("Highest power of two 64 bit").WithValues(9223372036854775808ul, 9223372036854775808ul);
        emitter.WithName("Max value for UInt64").WithValues(18446744073709551615ul, 0);
    }

    PARAMETRIC_TEST(Math_NextPower_Of_Two_32bit, NextPowerOfTwoUInt32, unsigned long input, unsigned long expected)
    {
        CHECK_EQUAL(uint32_t(expected), NextPowerOfTwo(uint32_t(input)));
    }

    PARAMETRIC_TEST(Math_NextPower_Of_Two_64bit, NextPowerOfTwoUInt64, unsigned long input, unsigned long expected)
    {
        CHECK_EQUAL(uint64_t(expected), NextPowerOfTwo64(uint64_t(input)));
    }
}

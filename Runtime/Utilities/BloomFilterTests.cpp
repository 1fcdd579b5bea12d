#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/BloomFilter.h"

UNIT_TEST_SUITE(BloomFilter)
{
    TEST(BloomFilter_WorksOnUInt32)
    {
        const unsigned int input[] = { 0, 1, 1337, 1000, 1001, 1002, 1003, 1004, 1005, 0xc0dedbad, 0xdeadbeef, 0xacdcabba };
        BloomFilter<unsigned int, 2, Bloom::GenericHasher<unsigned int> > b(5, kMemUtility);
        BloomFilter<unsigned int, 2, Bloom::GenericHasher<unsigned int> > b2(8, kMemUtility);
        BloomFilter<unsigned int, 2, Bloom::GenericHasher<unsigned int> > b3(10, kMemUtility);
        for (unsigned int key : input)
        {
            b.Insert(key);
            b2.Insert(key);
            b3.Insert(key);
        }
        for (size_t i = 0; i < sizeof(input) / sizeof(input[0]); ++i)
        {
            CHECK(b.Lookup(input[i]));
            CHECK(b2.Lookup(input[i]));
            CHECK(b3.Lookup(input[i]));
        }
    }

    TEST(BloomFilter_WorksOnStrings)
    {
        const core::string input[] = {
            core::string("testing"), core::string("Lorem"), core::string("Ipsum"), core::string("asdasda"),
            core::string("sdfgl\xc3\xb6kjsdfgf\xc3\xb6lkj"), core::string("really"), core::string("a"), core::string("1"),
            core::string("."),
        };
        BloomFilter<core::string, 2, Bloom::GenericHasher<core::string> > b(5, kMemUtility);
        BloomFilter<core::string, 2, Bloom::GenericHasher<core::string> > b2(8, kMemUtility);
        BloomFilter<core::string, 2, Bloom::GenericHasher<core::string> > b3(10, kMemUtility);
        for (const core::string& key : input)
        {
            b.Insert(key);
            b2.Insert(key);
            b3.Insert(key);
        }
        for (size_t i = 0; i < sizeof(input) / sizeof(input[0]); ++i)
        {
            CHECK(b.Lookup(input[i]));
            CHECK(b2.Lookup(input[i]));
            CHECK(b3.Lookup(input[i]));
        }
    }

    TEST(BloomFilter_FalsePositiveRate_IsReasonable)
    {
        BloomFilter<int, 2, Bloom::GenericHasher<int> > b1(8, kMemUtility);
        BloomFilter<int, 2, Bloom::GenericHasher<int> > b2(9, kMemUtility);
        BloomFilter<int, 2, Bloom::GenericHasher<int> > b3(10, kMemUtility);
        BloomFilter<int, 2, Bloom::GenericHasher<int> > b4(16, kMemUtility);
        for (int i = 0; i < 128; ++i)
        {
            b1.Insert(i);
            b2.Insert(i);
            b3.Insert(i);
            b4.Insert(i);
        }
        int f1 = 0, f2 = 0, f3 = 0, f4 = 0;
        for (int i = 128; i < 256; ++i)
        {
            f1 += b1.Lookup(i) ? 1 : 0;
            f2 += b2.Lookup(i) ? 1 : 0;
            f3 += b3.Lookup(i) ? 1 : 0;
            f4 += b4.Lookup(i) ? 1 : 0;
        }
        CHECK(f1 <= 64);
        CHECK(f2 <= 32);
        CHECK(f3 <= 16);
        CHECK(f4 <= 1);
    }
}

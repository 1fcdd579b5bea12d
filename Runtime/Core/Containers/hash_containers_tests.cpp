#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Containers/hash_set.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/TextUtilities.h"

#include <stdint.h>
#include <string.h>
#include <xxhash.h>

// What the HashMap and HashSet suites leave out: the hash functions' rules,
// table sizes of reserve and copies below the first table, lookups by view,
// and labels of nested and string-keyed elements.
UNIT_TEST_SUITE(HashContainers)
{
    // Fixed values of XXH32 with seed 0x8F37154B, and the library itself:
    // stored hashes of names must not move.
    TEST(StringHash_KnownAnswers_AreXXH32WithTheEngineSeed)
    {
        struct KnownAnswer
        {
            const char* text;
            uint32_t hash;
        };
        const KnownAnswer answers[] = {
            { "", 0x2A9A86B7u },
            { "a", 0x42D2F101u },
            { "abc", 0xBE5F11D1u },
            { "Ozmar", 0x490E5327u },
            { "The quick brown fox jumps over the lazy dog", 0xBA39D368u },
            { "0123456789abcdef0123456789abcdef!", 0x88F414D2u },
        };
        for (const KnownAnswer& answer : answers)
        {
            const size_t length = strlen(answer.text);
            CHECK_EQUAL(answer.hash, XXH32(answer.text, length, 0x8F37154Bu));
            CHECK_EQUAL(answer.hash, core::detail::hash_bytes(answer.text, length));
            CHECK_EQUAL(answer.hash, core::hash<core::string>()(core::string(answer.text)));
            CHECK_EQUAL(answer.hash, ComputeStringHash32(answer.text));
        }
    }

    TEST(StringHash_OfStringAndView_AreEqual)
    {
        const char* const texts[] = { "", "a", "First", "a somewhat longer text than the inline buffer holds" };
        for (const char* text : texts)
        {
            const core::string string(text);
            const core::string_ref view(text);
            CHECK_EQUAL(core::hash<core::string>()(string), core::hash<core::string_ref>()(view));
            CHECK_EQUAL(core::hash<core::string>()(string), core::hash<core::string>()(view));
        }
    }

    TEST(IntegerHash_Of64BitValue_CombinesBothHalves)
    {
        const uint64_t values[] = { 0, 1, 0xFFFFFFFFull, 0x100000000ull, 0x0123456789ABCDEFull, ~0ull };
        for (uint64_t value : values)
        {
            const uint32_t expected = core::hash<unsigned int>()(uint32_t(value)) ^ core::hash<unsigned int>()(uint32_t(value >> 32));
            CHECK_EQUAL(expected, core::hash<unsigned long>()(value));
            CHECK_EQUAL(expected, core::hash<long>()(long(value)));
        }
    }

    TEST(IntegerHash_OfSignedAndUnsignedValue_AreEqual)
    {
        const int values[] = { 0, 1, -1, 123456, -2147483647 - 1 };
        for (int value : values)
            CHECK_EQUAL(core::hash<unsigned int>()(unsigned(value)), core::hash<int>()(value));
    }

    TEST(PointerHash_IsLowHalfOfProduct)
    {
        const uintptr_t addresses[] = { 0, 16, 0x7FFF12345670ull };
        for (uintptr_t address : addresses)
        {
            const void* pointer = reinterpret_cast<const void*>(address);
            CHECK_EQUAL(uint32_t(address * 0x106689D45497FDB5ull), core::hash<const void*>()(pointer));
        }
    }

    TEST(reserve_One_GivesTwoBucketsAndSecondInsertDoubles)
    {
        core::hash_set<int> set(kMemTest);
        set.reserve(1);
        CHECK_EQUAL(2, set.bucket_count());
        set.insert(1);
        CHECK_EQUAL(2, set.bucket_count());
        set.insert(2);
        CHECK_EQUAL(4, set.bucket_count());
    }

    TEST(CopyConstructor_OfSmallSet_FitsTableToSize)
    {
        struct Case
        {
            int count;
            int expectedBucketCount;
        };
        const Case cases[] = { { 0, 1 }, { 1, 2 }, { 10, 16 }, { 42, 64 }, { 43, 128 } };
        for (const Case& testCase : cases)
        {
            core::hash_set<int> set(kMemTest);
            for (int key = 0; key < testCase.count; ++key)
                set.insert(key);
            const core::hash_set<int> copy(set);
            CHECK_EQUAL(testCase.expectedBucketCount, copy.bucket_count());
            CHECK(copy == set);
        }
    }

    TEST(ShrinkToFit_WithoutTable_AllocatesNothing)
    {
        core::hash_set<int> set(kMemTest);
        set.shrink_to_fit();
        CHECK_EQUAL(1, set.bucket_count());
    }

    TEST(Insert_AfterErase_ReusesDeletedSlot)
    {
        core::hash_set<int> set(kMemTest);
        set.insert(7);
        const int* const address = &*set.find(7);
        set.erase(7);
        set.insert(7);
        CHECK(address == &*set.find(7));
    }

    TEST(StringMap_find_WithView_FindsKey)
    {
        core::hash_map<core::string, int> map(kMemTest);
        map.insert(core::string("First"), 1);
        CHECK_EQUAL(1, map.find(core::string_ref("First"))->second);
        CHECK(map.find(core::string_ref("Second")) == map.end());
    }

    TEST(ViewMap_find_WithString_FindsKey)
    {
        core::hash_map<core::string_ref, int> map(kMemTest);
        map.insert(core::string_ref("First"), 1);
        CHECK_EQUAL(1, map.find(core::string_ref(core::string("First")))->second);
        CHECK_EQUAL(1, map.count(core::string_ref("First")));
    }

    TEST(NestedMap_IndexOperator_ValueTakesOuterLabel)
    {
        core::hash_map<int, core::hash_map<core::string, unsigned int> > map(kMemTest);
        map[1][core::string("First")] = 2;
        CHECK_EQUAL(kMemTest.identifier, map[1].get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, map[1].begin()->first.get_memory_label().identifier);
        CHECK_EQUAL(2u, map[1][core::string("First")]);
    }

    TEST(StringValueMap_IndexOperator_ValueTakesMapLabel)
    {
        core::hash_map<int, core::string> map(kMemTest);
        core::string& value = map[1];
        CHECK(value.empty());
        CHECK_EQUAL(kMemTest.identifier, value.get_memory_label().identifier);
    }

    TEST(FixedLabelValueMap_Insert_ValueKeepsItsOwnLabel)
    {
        core::hash_map<unsigned int, core::string_with_label<kMemDefaultId> > map(kMemTest);
        map.insert(1u, core::string_with_label<kMemDefaultId>("First"));
        CHECK_EQUAL(kMemDefault.identifier, map.find(1u)->second.get_memory_label().identifier);
    }

    TEST(Map_clear_KeepsTable)
    {
        core::hash_map<int, int> map(kMemTest);
        for (int key = 0; key < 100; ++key)
            map.insert(key, key);
        map.clear();
        CHECK_EQUAL(0, map.size());
        CHECK_EQUAL(256, map.bucket_count());
    }

    TEST(swap_ExchangesLabels)
    {
        core::hash_set<int> first(kMemTest);
        core::hash_set<int> second(kMemDefault);
        first.insert(1);
        first.swap(second);
        CHECK_EQUAL(kMemDefault.identifier, first.get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, second.get_memory_label().identifier);
        CHECK_EQUAL(1, second.count(1));
        CHECK_EQUAL(1, first.bucket_count());
    }
}

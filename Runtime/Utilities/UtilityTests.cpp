#include "Runtime/Utilities/Utility.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/algorithm_utility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_bitset.h"
#include "Runtime/Utilities/vector_set.h"

#include <stddef.h>
#include <stdint.h>
#include <functional>
#include <vector>

UNIT_TEST_SUITE(Utility)
{
    struct Stuff
    {
        int key;
        int value;

        bool operator<(const Stuff& other) const { return key < other.key; }
    };

    TEST(Test_vector_set_assign_clear_duplicates)
    {
        const Stuff input[] = { { 10, 0 }, { 11, 1 }, { 3, 2 }, { 3, 3 }, { 4, 4 }, { 10, 5 } };
        vector_set<Stuff> set;
        set.assign_clear_duplicates(input, input + 6);

        const Stuff expected[] = { { 3, 2 }, { 4, 4 }, { 10, 0 }, { 11, 1 } };
        CHECK_EQUAL(size_t(4), set.size());
        for (size_t i = 0; i < 4; ++i)
        {
            CHECK_EQUAL(expected[i].key, set[i].key);
            CHECK_EQUAL(expected[i].value, set[i].value);
        }
    }

    void TestRemoveDuplicates(int* values, int count, const int* expected, int expectedCount)
    {
        int* const newEnd = remove_duplicates(values, values + count, std::less<int>());
        CHECK_EQUAL(expectedCount, int(newEnd - values));
        for (int j = 0; j < expectedCount; ++j)
            CHECK_EQUAL(expected[j], values[j]);
    }

    TEST(Test_remove_duplicates_middle)
    {
        int values[] = { 0, 0, 1, 5, 5, 5, 6 };
        const int expected[] = { 0, 1, 5, 6 };
        TestRemoveDuplicates(values, 7, expected, 4);
    }

    TEST(Test_remove_duplicates_null)
    {
        int* const begin = nullptr;
        int* const end = nullptr;
        CHECK_EQUAL(static_cast<int*>(nullptr), remove_duplicates(begin, end, std::less<int>()));
    }

    TEST(Test_remove_duplicates_unique)
    {
        int values[] = { 1, 2, 3 };
        TestRemoveDuplicates(values, 3, values, 3);
    }

    TEST(Test_remove_duplicates_first)
    {
        int values[] = { 1, 1, 2, 3 };
        const int expected[] = { 1, 2, 3 };
        TestRemoveDuplicates(values, 4, expected, 3);
    }

    struct TestNode : public ListElement
    {
    };

    TEST(TestList)
    {
        TestNode* nodes[6];
        TestNode* nodes2[3];
        {
            List<TestNode> list1;
            List<TestNode> list2;
            List<TestNode> list3;

            auto CheckList = [](List<TestNode>& list, TestNode** nodes, int count) {
                CHECK_EQUAL(count, list.size());
                int c = 0;
                for (List<TestNode>::iterator i = list.begin(); i != list.end(); ++i)
                {
                    CHECK(nodes[c] == &*i);
                    ++c;
                }
                CHECK_EQUAL(count, c);
            };

            CHECK_EQUAL(0, list2.size());
            list2.clear();
            CHECK_EQUAL(0, list2.size());

            for (int i = 0; i < 6; ++i)
                nodes[i] = new TestNode();

            list2.swap(list3);
            CHECK_EQUAL(0, list2.size());
            CHECK_EQUAL(0, list3.size());

            list1.push_back(*nodes[1]);
            nodes[0]->InsertInList(nodes[1]);
            list1.push_back(*nodes[2]);
            list1.push_back(*nodes[3]);
            list1.push_back(*nodes[5]);
            nodes[4]->InsertInList(nodes[5]);
            CheckList(list1, nodes, 6);
            CheckList(list1, nodes, 6);

            list1.append(list2);
            CHECK_EQUAL(0, list2.size());
            CheckList(list1, nodes, 6);

            list2.append(list1);
            CHECK_EQUAL(0, list1.size());
            CheckList(list2, nodes, 6);

            list1.swap(list2);
            CHECK_EQUAL(0, list2.size());
            CheckList(list1, nodes, 6);

            for (int i = 0; i < 3; ++i)
                nodes2[i] = new TestNode();
            List<TestNode> list4;
            list4.push_back(*nodes2[1]);
            list4.push_front(*nodes2[0]);
            list4.push_back(*nodes2[2]);
            CheckList(list4, nodes2, 3);

            list1.swap(list4);
            CheckList(list1, nodes2, 3);
            CheckList(list4, nodes, 6);

            list1.swap(list4);
            CheckList(list1, nodes, 6);
            CheckList(list4, nodes2, 3);

            list1.append(list4);
            int c = 0;
            for (List<TestNode>::iterator i = list1.begin(); i != list1.end(); ++i)
            {
                if (c > 5)
                    CHECK(nodes2[c - 6] == &*i);
                else
                    CHECK(nodes[c] == &*i);
                ++c;
            }
            CHECK_EQUAL(9, list1.size());
            CHECK_EQUAL(0, list4.size());
            CHECK_EQUAL(9, c);

            list2.append(list3);
            CHECK_EQUAL(0, list3.size());
            CHECK_EQUAL(0, list2.size());
        }
        // The lists unlinked the nodes when they went away.
        for (TestNode* node : nodes)
            delete node;
        for (TestNode* node : nodes2)
            delete node;
    }

    TEST(DynamicBitSet)
    {
        dynamic_bitset set;
        set.resize(6);
        const uint32_t word = 41;
        set.from_blocks(&word, &word + 1);
        CHECK(set.test(0));
        CHECK(!set.test(1));
        CHECK(!set.test(2));
        CHECK(set.test(3));
        CHECK(!set.test(4));
        CHECK(set.test(5));

        uint32_t written = 0;
        set.to_blocks(&written);
        bool res = (written & (1u << 0)) != 0;
        CHECK(res);
        res = (written & (1u << 1)) != 0;
        CHECK(!res);
        res = (written & (1u << 2)) != 0;
        CHECK(!res);
        res = (written & (1u << 3)) != 0;
        CHECK(res);
        res = (written & (1u << 4)) != 0;
        CHECK(!res);
        res = (written & (1u << 5)) != 0;
        CHECK(res);
    }

    TEST(StringFormatTest)
    {
        CHECK_EQUAL("Hello world it works", Format("Hello %s it %s", "world", "works"));
    }

    TEST(TestSTLClearAssumptions)
    {
        std::vector<int> test;
        test.resize(10);
        test.clear();
        CHECK(test.capacity() != 0);
    }

    TEST(MemoryEquals_BuiltinTypes)
    {
        CHECK(MemoryEquals(1, 1));
        CHECK(MemoryEquals(1.5f, 1.5f));
        CHECK(MemoryEquals(2.25, 2.25));
        CHECK(MemoryEquals('a', 'a'));

        CHECK(!MemoryEquals(1, 2));
        // Equal as numbers, not as bytes: the sign bit differs.
        CHECK(!MemoryEquals(0.0f, -0.0f));
        CHECK(!MemoryEquals(2.25, 2.5));
        CHECK(!MemoryEquals('a', 'b'));
    }

    TEST(MemoryEquals_Vectors)
    {
        CHECK(!MemoryEquals(math::float2_storage(1.0f, 1000.0f), math::float2_storage(1.0f, 999.0f)));
        CHECK(MemoryEquals(math::float2_storage(123.0f, 456.0f), math::float2_storage(123.0f, 456.0f)));

        CHECK(!MemoryEquals(math::float3_storage { 1.0f, 2.0f, 1000.0f }, math::float3_storage { 1.0f, 2.0f, 999.0f }));
        CHECK(MemoryEquals(math::float3_storage { 12.0f, 34.0f, 56.0f }, math::float3_storage { 12.0f, 34.0f, 56.0f }));

        CHECK(!MemoryEquals(math::int3_storage { 1, 2, 1000 }, math::int3_storage { 1, 2, 999 }));
        CHECK(MemoryEquals(math::int3_storage { -7, 0, 7 }, math::int3_storage { -7, 0, 7 }));

        CHECK(!MemoryEquals(math::float4_storage(1.0f, 2.0f, 3.0f, 1000.0f), math::float4_storage(1.0f, 2.0f, 3.0f, 999.0f)));
        CHECK(MemoryEquals(math::float4_storage(12.0f, 34.0f, 56.0f, 78.0f), math::float4_storage(12.0f, 34.0f, 56.0f, 78.0f)));
    }

    TEST(MemoryEqualsCount_UInt8_OddNumber)
    {
        const uint8_t diff1[] = { 0, 0, 0, 0, 1 };
        const uint8_t diff2[] = { 0, 0, 0, 0, 0 };
        CHECK(!MemoryEqualsCount(diff1, diff2, 5));
        const uint8_t same1[] = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0x00 };
        const uint8_t same2[] = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xFF };
        CHECK(MemoryEqualsCount(same1, same2, 5));
    }

    TEST(MemoryEqualsCount_UInt8_EvenNumber)
    {
        const uint8_t diff1[] = { 0, 0, 0, 0, 0, 1 };
        const uint8_t diff2[] = { 0, 0, 0, 0, 0, 0 };
        CHECK(!MemoryEqualsCount(diff1, diff2, 6));
        const uint8_t same1[] = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00 };
        const uint8_t same2[] = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF };
        CHECK(MemoryEqualsCount(same1, same2, 6));
    }

    TEST(MemoryEqualsCount_UInt16)
    {
        const uint16_t diff1[] = { 0x1234, 0x5678, 0x9ABC };
        const uint16_t diff2[] = { 0x1234, 0x5678, 0x9ABD };
        CHECK(!MemoryEqualsCount(diff1, diff2, 3));
        const uint16_t same1[] = { 0x1234, 0x5678, 0x9ABC, 0x0000 };
        const uint16_t same2[] = { 0x1234, 0x5678, 0x9ABC, 0xFFFF };
        CHECK(MemoryEqualsCount(same1, same2, 3));
    }

    TEST(MemoryEqualsCount_UInt32)
    {
        const uint32_t diff1[] = { 0x01234567, 0x89ABCDEF, 0xAABBCCDD, 0x44332211 };
        const uint32_t diff2[] = { 0x01234567, 0x89ABCDEF, 0xAABBCCDD, 0x44332210 };
        CHECK(!MemoryEqualsCount(diff1, diff2, 4));
        const uint32_t same1[] = { 0x01234567, 0x89ABCDEF, 0xAABBCCDD, 0x44332211, 0x00000000 };
        const uint32_t same2[] = { 0x01234567, 0x89ABCDEF, 0xAABBCCDD, 0x44332211, 0xFFFFFFFF };
        CHECK(MemoryEqualsCount(same1, same2, 4));
    }

    TEST(MemoryEqualsCount_UInt64)
    {
        const uint64_t diff1[] = { 0x0123456789ABCDEFull, 0x8000000000000000ull };
        const uint64_t diff2[] = { 0x0123456789ABCDEFull, 0x0000000000000000ull };
        CHECK(!MemoryEqualsCount(diff1, diff2, 2));
        const uint64_t same1[] = { 0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0x0000000000000000ull };
        const uint64_t same2[] = { 0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xFFFFFFFFFFFFFFFFull };
        CHECK(MemoryEqualsCount(same1, same2, 2));
    }

    TEST(MemoryLessThan_BuiltinTypes)
    {
        CHECK(MemoryLessThan<uint8_t>(1, 2));
        CHECK(!MemoryLessThan<uint8_t>(2, 1));
        CHECK(!MemoryLessThan<uint8_t>(7, 7));
        CHECK(MemoryLessThan<uint8_t>(0, 255));

        CHECK(MemoryLessThan<uint32_t>(1, 0x10000));
        CHECK(!MemoryLessThan<uint32_t>(0x10000, 1));
        CHECK(!MemoryLessThan<uint32_t>(0xDEADBEEF, 0xDEADBEEF));
        CHECK(MemoryLessThan<uint32_t>(0x7FFFFFFF, 0x80000000));

        CHECK(MemoryLessThan<uint64_t>(0x00000000FFFFFFFFull, 0x0000000100000000ull));
        CHECK(!MemoryLessThan<uint64_t>(0x0000000100000000ull, 0x00000000FFFFFFFFull));
        CHECK(!MemoryLessThan<uint64_t>(42, 42));
        CHECK(MemoryLessThan<uint64_t>(0, 0xFFFFFFFFFFFFFFFFull));

        // Signed values order by their bits: -1 is all ones.
        CHECK(MemoryLessThan<int>(1, -1));
        CHECK(!MemoryLessThan<int>(-1, 1));
        CHECK(!MemoryLessThan<int>(-5, -5));
        CHECK(MemoryLessThan<int>(-2, -1));
    }

    TEST(MemoryGreaterThan_BuiltinTypes)
    {
        CHECK(MemoryGreaterThan<uint8_t>(2, 1));
        CHECK(!MemoryGreaterThan<uint8_t>(1, 2));
        CHECK(!MemoryGreaterThan<uint8_t>(7, 7));
        CHECK(MemoryGreaterThan<uint8_t>(255, 0));

        CHECK(MemoryGreaterThan<uint32_t>(0x10000, 1));
        CHECK(!MemoryGreaterThan<uint32_t>(1, 0x10000));
        CHECK(!MemoryGreaterThan<uint32_t>(0xDEADBEEF, 0xDEADBEEF));
        CHECK(MemoryGreaterThan<uint32_t>(0x80000000, 0x7FFFFFFF));

        CHECK(MemoryGreaterThan<uint64_t>(0x0000000100000000ull, 0x00000000FFFFFFFFull));
        CHECK(!MemoryGreaterThan<uint64_t>(0x00000000FFFFFFFFull, 0x0000000100000000ull));
        CHECK(!MemoryGreaterThan<uint64_t>(42, 42));
        CHECK(MemoryGreaterThan<uint64_t>(0xFFFFFFFFFFFFFFFFull, 0));

        CHECK(MemoryGreaterThan<int>(-1, 1));
        CHECK(!MemoryGreaterThan<int>(1, -1));
        CHECK(!MemoryGreaterThan<int>(-5, -5));
        CHECK(MemoryGreaterThan<int>(-1, -2));
    }

    // Field order is memory order; the later field is the more significant.
    struct TwoWords32
    {
        uint32_t low, high;
    };
    struct TwoWords64
    {
        uint64_t low, high;
    };
    struct ThreeWords32
    {
        uint32_t low, middle, high;
    };
    struct ThreeBytes
    {
        uint8_t low, middle, high;
    };
    struct SixteenWords32
    {
        uint32_t words[16];
    };

    const TwoWords32 kTwoWords32[] = { { 5, 1 }, { 1, 2 } };
    const TwoWords64 kTwoWords64[] = { { ~0ull, 1 }, { 0, 2 } };
    const ThreeWords32 kThreeWords32[] = { { 9, 9, 1 }, { 0, 0, 2 } };
    const ThreeBytes kThreeBytes[] = { { 200, 200, 1 }, { 0, 0, 2 } };
    const SixteenWords32 kSixteenWords32[] = { { { 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 1 } }, { { 0, 0, 0, 0, 0, 0, 0, 2 } } };

    TEST(MemoryLessThan_Structs)
    {
        CHECK(MemoryLessThan(kTwoWords32[0], kTwoWords32[1]));
        CHECK(!MemoryLessThan(kTwoWords32[1], kTwoWords32[0]));
        CHECK(!MemoryLessThan(kTwoWords32[0], kTwoWords32[0]));
        CHECK(MemoryLessThan(TwoWords32 { 1, 7 }, TwoWords32 { 2, 7 }));

        CHECK(MemoryLessThan(kTwoWords64[0], kTwoWords64[1]));
        CHECK(!MemoryLessThan(kTwoWords64[1], kTwoWords64[0]));
        CHECK(!MemoryLessThan(kTwoWords64[1], kTwoWords64[1]));
        CHECK(MemoryLessThan(TwoWords64 { 1, 7 }, TwoWords64 { 2, 7 }));

        CHECK(MemoryLessThan(kThreeWords32[0], kThreeWords32[1]));
        CHECK(!MemoryLessThan(kThreeWords32[1], kThreeWords32[0]));
        CHECK(!MemoryLessThan(kThreeWords32[0], kThreeWords32[0]));
        CHECK(MemoryLessThan(ThreeWords32 { 5, 1, 7 }, ThreeWords32 { 0, 2, 7 }));

        CHECK(MemoryLessThan(kThreeBytes[0], kThreeBytes[1]));
        CHECK(!MemoryLessThan(kThreeBytes[1], kThreeBytes[0]));
        CHECK(!MemoryLessThan(kThreeBytes[1], kThreeBytes[1]));
        CHECK(MemoryLessThan(ThreeBytes { 5, 1, 7 }, ThreeBytes { 0, 2, 7 }));

        CHECK(MemoryLessThan(kSixteenWords32[0], kSixteenWords32[1]));
        CHECK(!MemoryLessThan(kSixteenWords32[1], kSixteenWords32[0]));
        CHECK(!MemoryLessThan(kSixteenWords32[0], kSixteenWords32[0]));
        CHECK(MemoryLessThan(SixteenWords32 { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } }, SixteenWords32 { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 } }));
    }

    TEST(MemoryGreaterThan_Structs)
    {
        CHECK(MemoryGreaterThan(kTwoWords32[1], kTwoWords32[0]));
        CHECK(!MemoryGreaterThan(kTwoWords32[0], kTwoWords32[1]));
        CHECK(!MemoryGreaterThan(kTwoWords32[1], kTwoWords32[1]));
        CHECK(MemoryGreaterThan(TwoWords32 { 2, 7 }, TwoWords32 { 1, 7 }));

        CHECK(MemoryGreaterThan(kTwoWords64[1], kTwoWords64[0]));
        CHECK(!MemoryGreaterThan(kTwoWords64[0], kTwoWords64[1]));
        CHECK(!MemoryGreaterThan(kTwoWords64[0], kTwoWords64[0]));
        CHECK(MemoryGreaterThan(TwoWords64 { 2, 7 }, TwoWords64 { 1, 7 }));

        CHECK(MemoryGreaterThan(kThreeWords32[1], kThreeWords32[0]));
        CHECK(!MemoryGreaterThan(kThreeWords32[0], kThreeWords32[1]));
        CHECK(!MemoryGreaterThan(kThreeWords32[1], kThreeWords32[1]));
        CHECK(MemoryGreaterThan(ThreeWords32 { 0, 2, 7 }, ThreeWords32 { 5, 1, 7 }));

        CHECK(MemoryGreaterThan(kThreeBytes[1], kThreeBytes[0]));
        CHECK(!MemoryGreaterThan(kThreeBytes[0], kThreeBytes[1]));
        CHECK(!MemoryGreaterThan(kThreeBytes[0], kThreeBytes[0]));
        CHECK(MemoryGreaterThan(ThreeBytes { 0, 2, 7 }, ThreeBytes { 5, 1, 7 }));

        CHECK(MemoryGreaterThan(kSixteenWords32[1], kSixteenWords32[0]));
        CHECK(!MemoryGreaterThan(kSixteenWords32[0], kSixteenWords32[1]));
        CHECK(!MemoryGreaterThan(kSixteenWords32[1], kSixteenWords32[1]));
        CHECK(MemoryGreaterThan(SixteenWords32 { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 } }, SixteenWords32 { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } }));
    }

    TEST(RoundDown_Works)
    {
        CHECK_EQUAL(16, RoundDown(31, 16));
        CHECK_EQUAL(size_t(4096), RoundDown(size_t(4096), 4096));
    }

    TEST(RoundUp_Works)
    {
        CHECK_EQUAL(32, RoundUp(17, 16));
        CHECK_EQUAL(size_t(4096), RoundUp(size_t(4096), 4096));
    }

    TEST(RoundUpMultiple_Works)
    {
        CHECK_EQUAL(16, RoundUpMultiple(13, 8));
        CHECK_EQUAL(20, RoundUpMultiple(20, 5));
        CHECK_EQUAL(0, RoundUpMultiple(0, 7));
    }

    // -1, a quarter, a half and three quarters in, then the last five.
    dynamic_array<int> GetElementPositionsForArraySize(int size)
    {
        dynamic_array<int> positions(kMemDynamicArray);
        positions.push_back(-1);
        positions.push_back(size / 4);
        positions.push_back(size / 2);
        positions.push_back((size * 3) / 4);
        for (int position = size - 5 > 0 ? size - 5 : 0; position < size; ++position)
            positions.push_back(position);
        return positions;
    }

    void FindIndexOfValueInArrayUnique_TestParams(Testing::TestCaseEmitter<int, int, int, int>& emitter)
    {
        const int sizes[] = { 1, 3, 4, 7, 8, 16, 17, 18, 19 };
        const int fillAndSearch[][2] = { { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 0 }, { -1, -2 }, { -2, -1 } };
        for (int size : sizes)
        {
            const dynamic_array<int> positions = GetElementPositionsForArraySize(size);
            for (size_t i = 0; i < positions.size(); ++i)
            {
                for (const int* values : fillAndSearch)
                    emitter.WithValues(size, positions[i], values[0], values[1]);
            }
        }
    }

    PARAMETRIC_TEST(FindIndexOfValueInArrayUnique_ReturnsIndexOfValueIfPresent, FindIndexOfValueInArrayUnique_TestParams,
        int arraySize, int position, int fillValue, int searchValue)
    {
        dynamic_array<int> values(kMemDynamicArray);
        if (arraySize > 0)
            values.resize_initialized(arraySize, fillValue);
        if (position != -1)
            values[position] = searchValue;
        CHECK_EQUAL(position, FindIndexOfValueInArrayUnique(values.data(), int(values.size()), searchValue));
    }

    TEST(GreatestCommonDenominator_Works)
    {
        CHECK_EQUAL(6u, GreatestCommonDenominator(12u, 18u));
        CHECK_EQUAL(1u, GreatestCommonDenominator(17u, 5u));
        CHECK_EQUAL(7u, GreatestCommonDenominator(0u, 7u));
        CHECK_EQUAL(uint64_t(1) << 40, GreatestCommonDenominator(uint64_t(3) << 40, uint64_t(1) << 41));
    }

    TEST(LeastCommonMultiple_Works)
    {
        CHECK_EQUAL(36u, LeastCommonMultiple(12u, 18u));
        CHECK_EQUAL(85u, LeastCommonMultiple(17u, 5u));
        CHECK_EQUAL(0u, LeastCommonMultiple(0u, 7u));
        CHECK_EQUAL(12u, LeastCommonMultiple(4u, 6u));
    }

    void Log10_All_Digit_Counts_Work_Values(Testing::TestCaseEmitter<unsigned int, unsigned int>& emitter)
    {
        uint64_t smallest = 1;
        for (unsigned int digits = 1; digits <= 10; ++digits)
        {
            const uint64_t largest = digits == 10 ? 4294967295ull : smallest * 10 - 1;
            emitter.WithValues(digits - 1, digits == 1 ? 0u : unsigned(smallest));
            emitter.WithValues(digits - 1, unsigned(largest));
            smallest *= 10;
        }
    }

    PARAMETRIC_TEST(Log10_All_Digit_Counts_Work, Log10_All_Digit_Counts_Work_Values, unsigned int expected, unsigned int value)
    {
        CHECK_EQUAL(expected, Log10(value));
    }
}

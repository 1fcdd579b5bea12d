#include "Runtime/Core/Containers/flat_map.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/ContainerTestChecks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <functional>
#include <initializer_list>
#include <utility>

using ContainerTestChecks::CheckElementsInStep;

UNIT_TEST_SUITE(FlatMap)
{
    typedef core::flat_map<int, int> IntMap;
    typedef core::flat_map<int, int, std::greater<int> > GreaterIntMap;
    typedef core::flat_map<core::string, int> StringMap;
    typedef core::flat_map<int, core::string> IntToStringMap;
    typedef StringMap::value_type StringPair;

    const int itemCount = 10;
    const char* const stringValue = "this is a somewhat long string, also it's a string with nr: %d";

    core::string LongString(int n) { return Format(stringValue, n); }

    // Inserts (i, i + 1) for i from 0 to 9 in ascending order.
    void FillFullMap(IntMap& map)
    {
        for (int i = 0; i < itemCount; ++i)
            map.insert(i, i + 1);
    }

    IntMap MakeMap(std::initializer_list<std::pair<int, int> > pairs, const MemLabelId& label)
    {
        IntMap map(label);
        for (const std::pair<int, int>& pair : pairs)
            map.insert(pair.first, pair.second);
        return map;
    }

    IntMap MakeUnsortedMap(std::initializer_list<std::pair<int, int> > pairs, const MemLabelId& label)
    {
        IntMap map(label);
        for (const std::pair<int, int>& pair : pairs)
            map.emplace_back_unsorted(pair.first, pair.second);
        return map;
    }

    TEST(ConstructorWithLabel_ContainerHasExpectedLabel)
    {
        IntMap map(kMemTempAlloc);
        CHECK_EQUAL(kMemTempAlloc.identifier, map.get_memory_label().identifier);
    }

    TEST(ConstructorWithLabel_ContainerIsInSortedState)
    {
        IntMap map(kMemTest);
        CHECK(map.sorted());
    }

    TEST(ConstructorWithLabel_ConstructsWithZeroSize)
    {
        IntMap map(kMemTest);
        CHECK_EQUAL(0, map.size());
    }

    TEST(ConstructorWithLabel_ConstructsWithZeroCapacity)
    {
        IntMap map(kMemTest);
        CHECK_EQUAL(0, map.capacity());
    }

    TEST(ConstructorWithLabelAndCapacity_ContainerHasExpectedLabel)
    {
        IntMap map(kMemDefault, itemCount);
        CHECK_EQUAL(kMemDefault.identifier, map.get_memory_label().identifier);
    }

    TEST(ConstructorWithLabelAndCapacity_ContainerIsInSortedState)
    {
        IntMap map(kMemTest, itemCount);
        CHECK(map.sorted());
    }

    TEST(ConstructorWithLabelAndCapacity_ConstructsWithZeroSize)
    {
        IntMap map(kMemTest, itemCount);
        CHECK_EQUAL(0, map.size());
    }

    TEST(ConstructorWithLabelAndCapacity_ConstructsWithExpectedCapacity)
    {
        IntMap map(kMemTest, itemCount);
        CHECK_EQUAL(itemCount, map.capacity());
    }

    TEST(CopyConstructor_MapHasExpectedLabel)
    {
        IntMap map(kMemTest);
        IntMap secondMap(map);
        CHECK_EQUAL(map.get_memory_label().identifier, secondMap.get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, secondMap.get_memory_label().identifier);
    }

    TEST(CopyConstructor_MapIsInSortedState)
    {
        IntMap map(kMemTest);
        IntMap secondMap(map);
        CHECK(secondMap.sorted());
    }

    TEST(CopyConstructor_ConstructsWithZeroSize)
    {
        IntMap map(kMemTest);
        IntMap secondMap(map);
        CHECK_EQUAL(0, secondMap.size());
    }

    TEST(CopyConstructor_ConstructsWithExpectedSize)
    {
        IntMap map(kMemTest, itemCount);
        FillFullMap(map);
        IntMap secondMap(map);
        CHECK_EQUAL(itemCount, secondMap.size());
    }

    TEST(CopyConstructor_ConstructsWithZeroCapacity)
    {
        IntMap map(kMemTest);
        IntMap secondMap(map);
        CHECK_EQUAL(0, secondMap.capacity());
    }

    TEST(CopyConstructor_ConstructsWithExpectedCapacity)
    {
        IntMap map(kMemTest, itemCount);
        FillFullMap(map);
        IntMap secondMap(map);
        CHECK_EQUAL(itemCount, secondMap.capacity());
    }

    TEST(CopyConstructor_ConstructsWithSameElements)
    {
        IntMap map(kMemTest, itemCount);
        FillFullMap(map);
        IntMap secondMap(map);
        CHECK_NOT_EQUAL(map.begin(), secondMap.begin());
        CHECK_ARRAY_EQUAL(map.begin(), secondMap.begin(), itemCount);
    }

    TEST(CopyConstructorWithLabel_MapHasExpectedLabel)
    {
        IntMap map(kMemTest);
        IntMap secondMap(map, kMemDefault);
        CHECK_EQUAL(kMemDefault.identifier, secondMap.get_memory_label().identifier);
    }

    TEST(CopyConstructorWithLabel_MapIsInSortedState)
    {
        IntMap map(kMemDefault);
        IntMap secondMap(map, kMemTest);
        CHECK(secondMap.sorted());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithZeroSize)
    {
        IntMap map(kMemDefault);
        IntMap secondMap(map, kMemTest);
        CHECK_EQUAL(0, secondMap.size());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithExpectedSize)
    {
        IntMap map(kMemDefault, itemCount);
        FillFullMap(map);
        IntMap secondMap(map, kMemTest);
        CHECK_EQUAL(itemCount, secondMap.size());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithZeroCapacity)
    {
        IntMap map(kMemDefault);
        IntMap secondMap(map, kMemTest);
        CHECK_EQUAL(0, secondMap.capacity());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithExpectedCapacity)
    {
        IntMap map(kMemDefault, itemCount);
        FillFullMap(map);
        IntMap secondMap(map, kMemTest);
        CHECK_EQUAL(itemCount, secondMap.capacity());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithSameElements)
    {
        IntMap map(kMemDefault, itemCount);
        FillFullMap(map);
        IntMap secondMap(map, kMemTest);
        CHECK_ARRAY_EQUAL(map.begin(), secondMap.begin(), itemCount);
    }

    TEST(CopyConstructorWithLabel_ElementsHaveExpectedLabel)
    {
        StringMap map(kMemDefault, itemCount);
        for (int n = 0; n < itemCount; ++n)
            map.insert(LongString(n), n);
        StringMap secondMap(map, kMemTempAlloc);
        for (const StringPair& element : secondMap)
            CHECK_EQUAL(kMemTempAlloc.identifier, element.first.get_memory_label().identifier);
    }

    // The pairs (L(number), value) appended to an array under the given label.
    dynamic_array<StringPair> MakeSourceArray(const MemLabelId& label, std::initializer_list<std::pair<int, int> > numbersAndValues)
    {
        dynamic_array<StringPair> source(label);
        for (const std::pair<int, int>& numberAndValue : numbersAndValues)
            source.push_back(StringPair(LongString(numberAndValue.first), numberAndValue.second, kMemTempAlloc));
        return source;
    }

    dynamic_array<StringPair> MakeAscendingSourceArray(const MemLabelId& label)
    {
        return MakeSourceArray(label, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 9, 9 } });
    }

    TEST(assign_MapHasExpectedElements)
    {
        const dynamic_array<StringPair> source = MakeAscendingSourceArray(kMemDefault);
        StringMap map(kMemTest);
        map.assign(source.begin(), source.end());
        CheckElementsInStep(source, map, map.size());
    }

    TEST(assign_MapElementsHaveExpectedLabel)
    {
        const dynamic_array<StringPair> source = MakeAscendingSourceArray(kMemTest);
        StringMap map(kMemHashMap);
        map.assign(source.begin(), source.end());
        for (const StringPair& element : map)
            CHECK_EQUAL(kMemHashMap.identifier, element.first.get_memory_label().identifier);
    }

    TEST(assign_WithDuplicateElementSequence_MapElementsAreSorted)
    {
        const dynamic_array<StringPair> source = MakeSourceArray(kMemDefault, { { 0, 0 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 0 }, { 1, 1 } });
        StringMap map(kMemTest);
        map.assign(source.begin(), source.end());
        dynamic_array<StringPair> expected(kMemTest);
        expected.push_back(StringPair(LongString(0), 0, kMemTempAlloc));
        expected.push_back(StringPair(LongString(1), 1, kMemTempAlloc));
        CheckElementsInStep(expected, map, map.size());
    }

    TEST(assign_WithPredefinedRange_MapHasExpectedElements)
    {
        const dynamic_array<StringPair> source = MakeSourceArray(kMemDefault, { { 0, 0 }, { 1, 1 }, { 0, 1 } });
        StringMap map(kMemTest);
        map.assign(source.begin(), source.end());
        dynamic_array<StringPair> expected(kMemTest);
        expected.push_back(StringPair(LongString(0), 1, kMemTempAlloc));
        expected.push_back(StringPair(LongString(1), 1, kMemTempAlloc));
        CheckElementsInStep(expected, map, map.size());
    }

    TEST(emplace_back_unsorted_AddsNewElementAtTheEndOfTheMap)
    {
        const StringPair last(LongString(2), 2, kMemTempAlloc);
        StringMap map(kMemTest);
        map.emplace_back_unsorted(LongString(1), 1);
        map.emplace_back_unsorted(last);
        CHECK_EQUAL(2, map.size());
        CHECK_EQUAL(last, *(map.end() - 1));
    }

    TEST(emplace_back_unsorted_BreaksSorting)
    {
        const IntMap map = MakeUnsortedMap({ { 1, 2 }, { 2, 3 } }, kMemTest);
        CHECK(!map.sorted());
    }

    TEST(sorted_ReturnsTrueForMapWithSortedElements)
    {
        const IntMap map = MakeMap({ { 1, 2 }, { 2, 3 } }, kMemTest);
        CHECK(map.sorted());
    }

    TEST(sorted_ReturnsFalseForMapWithUnSortedElements)
    {
        IntMap map = MakeMap({ { 2, 3 }, { 1, 2 } }, kMemTest);
        map.emplace_back_unsorted(0, 1);
        CHECK(!map.sorted());
    }

    TEST(insert_withLessComparer_ElementsAreAddedInSortedOrder)
    {
        const IntMap map = MakeMap({ { 1, 2 }, { 2, 3 }, { 0, 1 }, { 3, 4 } }, kMemTest);
        for (int i = 0; i < 4 && i < int(map.size()); ++i)
        {
            CHECK_EQUAL(i, map.begin()[i].first);
            CHECK_EQUAL(i + 1, map.begin()[i].second);
        }
    }

    TEST(insert_withGreaterComparer_ElementsAreAddedInSortedOrder)
    {
        GreaterIntMap map(kMemTest);
        map.insert(1, 2);
        map.insert(2, 3);
        map.insert(0, 1);
        map.insert(3, 4);
        for (int j = 0; j < 4 && j < int(map.size()); ++j)
        {
            CHECK_EQUAL(3 - j, map.begin()[j].first);
            CHECK_EQUAL(4 - j, map.begin()[j].second);
        }
    }

    TEST(insert_WithKeyNotInMap_ReturnsPairWithIteratorToAddedElement)
    {
        IntMap map = MakeMap({ { 0, 1 } }, kMemTest);
        IntMap::insert_result result = map.insert(1, 2);
        CHECK_EQUAL(1, result.first->first);
        CHECK_EQUAL(2, result.first->second);
        CHECK(result.second);
    }

    TEST(insert_WithKeytInMap_ReturnsPairWithIteratorToExistingElement)
    {
        IntMap map = MakeMap({ { 0, 1 } }, kMemTest);
        IntMap::insert_result result = map.insert(0, 2);
        CHECK_EQUAL(0, result.first->first);
        CHECK_EQUAL(1, result.first->second);
        CHECK(!result.second);
    }

    // Appends (L(n), n) for the numbers unsorted, sorts, and expects the
    // pairs of 0 to 9.
    void CheckSortAndRemoveDuplicates(const int* numbers, size_t count)
    {
        StringMap map(kMemTest);
        for (size_t i = 0; i < count; ++i)
            map.emplace_back_unsorted(LongString(numbers[i]), numbers[i]);
        dynamic_array<StringPair> expected(kMemTest);
        for (int n = 0; n < itemCount; ++n)
            expected.push_back(StringPair(LongString(n), n, kMemTempAlloc));
        map.sort_and_remove_duplicates();
        CHECK_EQUAL(expected.size(), map.size());
        CheckElementsInStep(expected, map, map.size());
    }

    TEST(sort_and_remove_duplicates_WithMultipleDuplicateElementSequences_MapElementsAreSortedInCorrectOrder)
    {
        int numbers[24];
        for (int i = 0; i < 8; ++i)
        {
            numbers[i * 3] = i;
            numbers[i * 3 + 1] = i + 2;
            numbers[i * 3 + 2] = i + 1;
        }
        CheckSortAndRemoveDuplicates(numbers, 24);
    }

    TEST(sort_and_remove_duplicates_WithDuplicateElementSequenceAfterFirstElement_MapElementsAreSorted)
    {
        const int numbers[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1 };
        CheckSortAndRemoveDuplicates(numbers, 13);
    }

    TEST(sort_and_remove_duplicates_WithDuplicateElementSequenceBeforeLastElement_MapElementsAreSorted)
    {
        const int numbers[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 8, 8 };
        CheckSortAndRemoveDuplicates(numbers, 13);
    }

    TEST(find_WithKeyInMap_ReturnsConstIteratorToExisitingElement)
    {
        const IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTest);
        IntMap::const_iterator found = map.find(1);
        CHECK(found != map.end());
        if (found != map.end())
            CHECK_EQUAL(1, found->first);
    }

    TEST(find_WithKeyNotInMap_ReturnsConstIteratorToEnd)
    {
        const IntMap map = MakeMap({ { 0, 1 }, { 2, 3 }, { 3, 4 } }, kMemTest);
        CHECK_EQUAL(map.end(), map.find(1));
    }

    TEST(count_WithKeyInMap_ReturnsOne)
    {
        const IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTest);
        CHECK_EQUAL(1, map.count(1));
    }

    TEST(count_WithKeyNotInMap_ReturnsZero)
    {
        const IntMap map = MakeMap({ { 0, 1 }, { 2, 3 }, { 3, 4 } }, kMemTest);
        CHECK_EQUAL(0, map.count(1));
    }

    TEST(erase_ReturnsEndIteratorForEmptyMap)
    {
        IntMap map(kMemTempAlloc);
        IntMap::iterator it = map.erase(0);
        CHECK_EQUAL(map.end(), it);
    }

    TEST(erase_ReturnsEndIteratorForMapWithWithoutDesiredKey)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(2);
        CHECK_EQUAL(map.end(), it);
    }

    TEST(erase_ReturnsEndIteratorWhenErasingTheLastElement)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(1);
        CHECK_EQUAL(map.end(), it);
    }

    TEST(erase_ReturnsIteratorToNextElement)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(1);
        CHECK_EQUAL(map.find(2), it);
    }

    TEST(erase_PreservesInsertionOrder)
    {
        IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 2 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 2, 2 } }, kMemTempAlloc);
        a.erase(1);
        CheckElementsInStep(b, a, b.size());
    }

    TEST(erase_WithRange_ReturnsEndIteratorForRangeEndingAtEndElement)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(map.begin() + 1, map.end());
        CHECK_EQUAL(map.end(), it);
    }

    TEST(erase_WithRange_ReturnsIteratorToNextElement)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 4 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(map.begin() + 1, map.begin() + 3);
        CHECK_EQUAL(map.find(3), it);
    }

    TEST(erase_WithRange_PreservesInsertionOrder)
    {
        IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 3, 4 }, { 4, 5 } }, kMemTempAlloc);
        a.erase(a.begin() + 1, a.begin() + 3);
        CheckElementsInStep(b, a, b.size());
    }

    TEST(erase_WithRange_ReturnsEndIteratorForRangeCoveringAllElementsInMap)
    {
        IntMap map = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        IntMap::iterator it = map.erase(map.begin(), map.end());
        CHECK_EQUAL(map.end(), it);
    }

    TEST(IndexOperator_WithKeyInMap_ReturnsMappedValue)
    {
        const core::string expected = LongString(1);
        IntToStringMap map(kMemTest);
        map.insert(0, LongString(0));
        map.insert(1, expected);
        map.insert(2, LongString(2));
        CHECK_EQUAL(expected, map[1]);
    }

    TEST(IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedMappedValue)
    {
        IntToStringMap map(kMemTest);
        map.insert(0, LongString(0));
        CHECK_EQUAL(core::string(), map[1]);
    }

    TEST(IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValueWithExpectedLabel)
    {
        IntToStringMap map(kMemTest);
        map.insert(0, LongString(0));
        CHECK_EQUAL(kMemTest.identifier, map[1].get_memory_label().identifier);
    }

    TEST(EqualsOperator_ReturnsTrueForIdenticalMaps)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 1, 2 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 1, 2 } }, kMemTempAlloc);
        CHECK_EQUAL(true, a == b);
    }

    TEST(EqualsOperator_ReturnsFalseForNonIdenticalMaps)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 3, 4 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 2, 3 }, { 3, 4 } }, kMemTempAlloc);
        CHECK_EQUAL(false, a == b);
    }

    TEST(EqualsOperator_ReturnsFalseForIdenticalMapsWhereOneIsUnsorted)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        const IntMap b = MakeUnsortedMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        CHECK_EQUAL(false, a == b);
    }

    TEST(NotEqualOperator_ReturnsTrueForNonIdenticalMaps)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 3, 4 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 2, 3 }, { 3, 4 } }, kMemTempAlloc);
        CHECK_EQUAL(true, a != b);
    }

    TEST(NotEqualOperator_ReturnsFalseForIdenticalMaps)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 3, 4 } }, kMemTempAlloc);
        const IntMap b = MakeMap({ { 0, 1 }, { 3, 4 } }, kMemTempAlloc);
        CHECK_EQUAL(false, a != b);
    }

    TEST(NotEqualOperator_ReturnsTrueForIdenticalMapsWhereOneIsUnsorted)
    {
        const IntMap a = MakeMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        const IntMap b = MakeUnsortedMap({ { 0, 1 }, { 1, 2 }, { 2, 3 } }, kMemTempAlloc);
        CHECK_EQUAL(true, a != b);
    }
}

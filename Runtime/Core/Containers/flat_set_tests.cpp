#include "Runtime/Core/Containers/flat_set.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/ContainerTestChecks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <functional>
#include <initializer_list>

using ContainerTestChecks::CheckElementsInStep;

UNIT_TEST_SUITE(FlatSet)
{
    typedef core::flat_set<int> IntSet;
    typedef core::flat_set<int, std::greater<int> > GreaterIntSet;
    typedef core::flat_set<core::string> StringSet;

    const int itemCount = 10;
    const char* const stringValue = "this is a somewhat long string, also it's a string with nr: %d";

    // Ordered by key alone; a stored copy takes the set's label, not the value's.
    struct MemLabelStruct
    {
        explicit MemLabelStruct(MemLabelId memLabel) : payload(0), key(0), label(memLabel) {}
        MemLabelStruct(const MemLabelStruct& other, MemLabelId memLabel) : payload(other.payload), key(other.key), label(memLabel) {}
        MemLabelStruct(const MemLabelStruct& other) = default;
        MemLabelStruct& operator=(const MemLabelStruct& other) = default;

        bool operator<(const MemLabelStruct& other) const { return key < other.key; }

        int payload;
        int key;
        MemLabelId label;
    };

    core::string LongString(int n) { return Format(stringValue, n); }
    core::string ShortString(int n) { return Format("string nr: %d", n); }

    // Inserts 0 to 9 in ascending order.
    void FillFullSet(IntSet& set)
    {
        for (int i = 0; i < itemCount; ++i)
            set.insert(i);
    }

    TEST(ConstructorWithLabel_ContainerHasExpectedLabel)
    {
        IntSet arr(kMemTest);
        CHECK_EQUAL(kMemTest.identifier, arr.get_memory_label().identifier);
    }

    TEST(ConstructorWithLabel_ContainerIsInSortedState)
    {
        IntSet arr(kMemTest);
        CHECK(arr.sorted());
    }

    TEST(ConstructorWithLabel_ConstructsWithZeroSize)
    {
        IntSet arr(kMemTest);
        CHECK_EQUAL(0, arr.size());
    }

    TEST(ConstructorWithLabel_ConstructsWithZeroCapacity)
    {
        IntSet arr(kMemTest);
        CHECK_EQUAL(0, arr.capacity());
    }

    TEST(ConstructorWithLabelAndCapacity_ContainerHasExpectedLabel)
    {
        IntSet arr(kMemTest, itemCount);
        CHECK_EQUAL(kMemTest.identifier, arr.get_memory_label().identifier);
    }

    TEST(ConstructorWithLabelAndCapacity_ContainerIsInSortedState)
    {
        IntSet arr(kMemTest, itemCount);
        CHECK(arr.sorted());
    }

    TEST(ConstructorWithLabelAndCapacity_ConstructsWithZeroSize)
    {
        IntSet arr(kMemTest, itemCount);
        CHECK_EQUAL(0, arr.size());
    }

    TEST(ConstructorWithLabelAndCapacity_ConstructsWithExpectedCapacity)
    {
        IntSet arr(kMemTest, itemCount);
        CHECK_EQUAL(itemCount, arr.capacity());
    }

    TEST(CopyConstructor_ContainerHasExpectedLabel)
    {
        IntSet arr(kMemTest);
        IntSet sortedArr(arr);
        CHECK_EQUAL(kMemTest.identifier, sortedArr.get_memory_label().identifier);
    }

    TEST(CopyConstructor_ContainerIsInSortedState)
    {
        IntSet arr(kMemTest);
        IntSet sortedArr(arr);
        CHECK(sortedArr.sorted());
    }

    TEST(CopyConstructor_ConstructsWithZeroSize)
    {
        IntSet arr(kMemTest);
        IntSet sortedArr(arr);
        CHECK_EQUAL(0, sortedArr.size());
    }

    TEST(CopyConstructor_ConstructsWithExpectedSize)
    {
        IntSet arr(kMemTest, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr);
        CHECK_EQUAL(itemCount, sortedArr.size());
    }

    TEST(CopyConstructor_ConstructsWithZeroCapacity)
    {
        IntSet arr(kMemTest);
        IntSet sortedArr(arr);
        CHECK_EQUAL(0, sortedArr.capacity());
    }

    TEST(CopyConstructor_ConstructsWithExpectedCapacity)
    {
        IntSet arr(kMemTest, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr);
        CHECK_EQUAL(itemCount, sortedArr.capacity());
    }

    TEST(CopyConstructor_ConstructsWithSameElements)
    {
        IntSet arr(kMemTest, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr);
        CHECK_ARRAY_EQUAL(arr.begin(), sortedArr.begin(), itemCount);
    }

    TEST(CopyConstructorWithLabel_ContainerHasExpectedLabel)
    {
        IntSet arr(kMemDefault);
        IntSet sortedArr(arr, kMemTest);
        CHECK_EQUAL(kMemTest.identifier, sortedArr.get_memory_label().identifier);
    }

    TEST(CopyConstructorWithLabel_ContainerIsInSortedState)
    {
        IntSet arr(kMemDefault);
        IntSet sortedArr(arr, kMemTest);
        CHECK(sortedArr.sorted());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithZeroSize)
    {
        IntSet arr(kMemDefault);
        IntSet sortedArr(arr, kMemTest);
        CHECK_EQUAL(0, sortedArr.size());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithExpectedSize)
    {
        IntSet arr(kMemDefault, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr, kMemTest);
        CHECK_EQUAL(itemCount, sortedArr.size());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithZeroCapacity)
    {
        IntSet arr(kMemDefault);
        IntSet sortedArr(arr, kMemTest);
        CHECK_EQUAL(0, sortedArr.capacity());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithExpectedCapacity)
    {
        IntSet arr(kMemDefault, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr, kMemTest);
        CHECK_EQUAL(itemCount, sortedArr.capacity());
    }

    TEST(CopyConstructorWithLabel_ConstructsWithSameElements)
    {
        IntSet arr(kMemDefault, itemCount);
        FillFullSet(arr);
        IntSet sortedArr(arr, kMemTest);
        CHECK_ARRAY_EQUAL(arr.begin(), sortedArr.begin(), itemCount);
    }

    TEST(CopyConstructorWithLabel_ElementsHaveExpectedLabel)
    {
        StringSet arr(kMemDefault, itemCount);
        for (int i = 0; i < itemCount; ++i)
            arr.insert(ShortString(i));
        StringSet sortedArr(arr, kMemTest);
        for (const core::string& element : sortedArr)
            CHECK_EQUAL(kMemTest.identifier, element.get_memory_label().identifier);
    }

    // Ten strings stored under kMemDefault, as the assign tests' source.
    template<typename MakeString>
    void FillSourceArray(dynamic_array<core::string>& source, MakeString makeString)
    {
        for (int i = 0; i < itemCount; ++i)
            source.push_back(makeString(i));
    }

    TEST(assign_SetHasExpectedElements)
    {
        dynamic_array<core::string> source(kMemDefault);
        FillSourceArray(source, ShortString);
        StringSet arr(kMemTest);
        arr.assign(source.begin(), source.end());
        CheckElementsInStep(source, arr, arr.size());
    }

    TEST(assign_SetElementsHaveExpectedLabel)
    {
        dynamic_array<core::string> source(kMemDefault);
        FillSourceArray(source, ShortString);
        StringSet arr(kMemTest);
        arr.assign(source.begin(), source.end());
        for (const core::string& element : arr)
            CHECK_EQUAL(kMemTest.identifier, element.get_memory_label().identifier);
    }

    TEST(assign_WithDuplicateElementSequence_SetElementsAreSorted)
    {
        dynamic_array<core::string> source(kMemDefault);
        FillSourceArray(source, [](int i) { return LongString(i % 2); });
        StringSet arr(kMemTest);
        arr.assign(source.begin(), source.end());
        dynamic_array<core::string> expected(kMemTest);
        expected.push_back(LongString(0));
        expected.push_back(LongString(1));
        CHECK_EQUAL(expected.size(), arr.size());
        CheckElementsInStep(expected, arr, arr.size());
    }

    TEST(emplace_back_unsorted_AddsNewElementAtTheEndOfTheSet)
    {
        core::string last = LongString(2);
        StringSet arr(kMemTest);
        arr.emplace_back_unsorted(LongString(1));
        arr.emplace_back_unsorted(last);
        CHECK_EQUAL(2, arr.size());
        CHECK_EQUAL(last, *(arr.end() - 1));
    }

    TEST(emplace_back_unsorted_BreaksSorting)
    {
        IntSet sortedArr(kMemTest);
        sortedArr.emplace_back_unsorted(1);
        sortedArr.emplace_back_unsorted(2);
        CHECK(!sortedArr.sorted());
    }

    TEST(sorted_ReturnsTrueForSetWithSortedElements)
    {
        IntSet sortedArr(kMemTest);
        sortedArr.insert(1);
        sortedArr.insert(2);
        CHECK(sortedArr.sorted());
    }

    TEST(sorted_ReturnsFalseForSetWithUnSortedElements)
    {
        IntSet sortedArr(kMemTest);
        sortedArr.insert(2);
        sortedArr.insert(1);
        sortedArr.emplace_back_unsorted(0);
        CHECK(!sortedArr.sorted());
    }

    TEST(insert_withLessComparer_ElementsAreAddedInSortedOrder)
    {
        IntSet arr(kMemTest);
        const int values[] = { 1, 2, 0, 3 };
        for (int value : values)
            arr.insert(value);
        for (int i = 0; i < 4 && i < int(arr.size()); ++i)
            CHECK_EQUAL(i, arr.begin()[i]);
    }

    TEST(insert_withGreaterComparer_ElementsAreAddedInSortedOrder)
    {
        GreaterIntSet arr(kMemTest);
        const int values[] = { 1, 2, 0, 3 };
        for (int value : values)
            arr.insert(value);
        for (int i = 0; i < 4 && i < int(arr.size()); ++i)
            CHECK_EQUAL(3 - i, arr.begin()[i]);
    }

    TEST(insert_WithElementNotInSet_ReturnsPairWithIteratorToAddedElement)
    {
        core::flat_set<MemLabelStruct> arr(kMemTest);
        MemLabelStruct value(kMemTempAlloc);
        arr.insert(value);
        value.key = 1;
        core::flat_set<MemLabelStruct>::insert_result result = arr.insert(value);
        CHECK_EQUAL(1, result.first->key);
        CHECK(result.second);
    }

    TEST(insert_WithElementInSet_ReturnsPairWithIteratorToExistingElement)
    {
        core::flat_set<MemLabelStruct> arr(kMemTest);
        MemLabelStruct value(kMemTempAlloc);
        arr.insert(value);
        value.payload = 1;
        core::flat_set<MemLabelStruct>::insert_result result = arr.insert(value);
        CHECK_EQUAL(0, result.first->payload);
        CHECK(!result.second);
    }

    // Appends the element numbers unsorted, sorts, and expects L(0) to L(9).
    void CheckSortAndRemoveDuplicates(const int* numbers, size_t count)
    {
        StringSet arr(kMemTest);
        for (size_t i = 0; i < count; ++i)
            arr.emplace_back_unsorted(LongString(numbers[i]));
        dynamic_array<core::string> expected(kMemTest);
        for (int i = 0; i < itemCount; ++i)
            expected.push_back(LongString(i));
        arr.sort_and_remove_duplicates();
        CHECK_EQUAL(expected.size(), arr.size());
        CheckElementsInStep(expected, arr, arr.size());
    }

    TEST(sort_and_remove_duplicates_WithMultipleDuplicateElementSequences_SetElementsAreSortedInCorrectOrder)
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

    TEST(sort_and_remove_duplicates_WithDuplicateElementSequenceAfterFirstElement_SetElementsAreSorted)
    {
        const int numbers[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1 };
        CheckSortAndRemoveDuplicates(numbers, 13);
    }

    TEST(sort_and_remove_duplicates_WithDuplicateElementSequenceBeforeLastElement_SetElementsAreSorted)
    {
        const int numbers[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 8, 8 };
        CheckSortAndRemoveDuplicates(numbers, 13);
    }

    IntSet MakeSet(std::initializer_list<int> values, const MemLabelId& label = kMemTest)
    {
        IntSet set(label);
        for (int value : values)
            set.insert(value);
        return set;
    }

    IntSet MakeUnsortedSet(std::initializer_list<int> values, const MemLabelId& label)
    {
        IntSet set(label);
        for (int value : values)
            set.emplace_back_unsorted(value);
        return set;
    }

    TEST(find_WithElementInSet_ReturnsConstIteratorToExisitingElement)
    {
        const IntSet arr = MakeSet({ 0, 1, 2 });
        IntSet::const_iterator found = arr.find(1);
        CHECK(found != arr.end());
        if (found != arr.end())
            CHECK_EQUAL(1, *found);
    }

    TEST(find_WithElementNotInSet_ReturnsConstIteratorToEnd)
    {
        const IntSet arr = MakeSet({ 0, 2, 3 });
        CHECK_EQUAL(arr.end(), arr.find(1));
    }

    TEST(count_WithElementInSet_ReturnsOne)
    {
        const IntSet arr = MakeSet({ 0, 1, 2 });
        CHECK_EQUAL(1, arr.count(1));
    }

    TEST(count_WithElementNotInSet_ReturnsZero)
    {
        const IntSet arr = MakeSet({ 0, 2, 3 });
        CHECK_EQUAL(0, arr.count(1));
    }

    TEST(shrink_to_fit_SetsSetCapacityToCurrentSize)
    {
        IntSet arr = MakeUnsortedSet({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, kMemTest);
        arr.erase(arr.begin() + 5, arr.end());
        const size_t capacity = arr.capacity();
        arr.shrink_to_fit();
        CHECK_NOT_EQUAL(capacity, arr.capacity());
        CHECK_EQUAL(arr.size(), arr.capacity());
    }

    TEST(reserve_IncreasesSetCapacityToSpecifiedValue)
    {
        IntSet arr(kMemTest);
        const size_t capacity = arr.capacity();
        arr.reserve(itemCount);
        CHECK_NOT_EQUAL(capacity, arr.capacity());
        CHECK_EQUAL(itemCount, arr.capacity());
    }

    TEST(erase_ReturnsEndIteratorForEmptySet)
    {
        IntSet arr(kMemTempAlloc);
        IntSet::iterator it = arr.erase(0);
        CHECK_EQUAL(arr.end(), it);
    }

    TEST(erase_ReturnsEndIteratorForSetWithWithoutDesiredElement)
    {
        IntSet arr = MakeSet({ 0, 1 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(2);
        CHECK_EQUAL(arr.end(), it);
    }

    TEST(erase_ReturnsEndIteratorWhenErasingTheLastElement)
    {
        IntSet arr = MakeSet({ 0, 1 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(1);
        CHECK_EQUAL(arr.end(), it);
    }

    TEST(erase_ReturnsIteratorToNextElement)
    {
        IntSet arr = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(1);
        CHECK_EQUAL(arr.find(2), it);
    }

    TEST(erase_PreservesInsertionOrder)
    {
        IntSet a = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 2 }, kMemTempAlloc);
        a.erase(1);
        CheckElementsInStep(b, a, b.size());
    }

    TEST(erase_WithRange_ReturnsEndIteratorForRangeEndingAtEndElement)
    {
        IntSet arr = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(arr.begin() + 1, arr.end());
        CHECK_EQUAL(arr.end(), it);
    }

    TEST(erase_WithRange_ReturnsIteratorToNextElement)
    {
        IntSet arr = MakeSet({ 0, 1, 2, 3, 4 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(arr.begin() + 1, arr.begin() + 3);
        CHECK_EQUAL(arr.find(3), it);
    }

    TEST(erase_WithRange_PreservesInsertionOrder)
    {
        IntSet a = MakeSet({ 0, 1, 2, 3, 4 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 3, 4 }, kMemTempAlloc);
        a.erase(a.begin() + 1, a.begin() + 3);
        CheckElementsInStep(b, a, b.size());
    }

    TEST(erase_WithRange_ReturnsEndIteratorForRangeCoveringAllElementsInSet)
    {
        IntSet arr = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        IntSet::iterator it = arr.erase(arr.begin(), arr.end());
        CHECK_EQUAL(arr.end(), it);
    }

    TEST(EqualsOperator_ReturnsTrueForIdenticalSets)
    {
        const IntSet a = MakeSet({ 0, 1 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 1 }, kMemTempAlloc);
        CHECK_EQUAL(a, b);
    }

    TEST(EqualsOperator_ReturnsFalseForNonIdenticalSets)
    {
        const IntSet a = MakeSet({ 0, 1, 3 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 2, 3 }, kMemTempAlloc);
        CHECK_NOT_EQUAL(true, a == b);
    }

    TEST(EqualsOperator_ReturnsFalseForIdenticalSetsWhereOneIsUnsorted)
    {
        const IntSet a = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        const IntSet b = MakeUnsortedSet({ 0, 1, 2 }, kMemTempAlloc);
        CHECK_NOT_EQUAL(true, a == b);
    }

    TEST(NotEqualOperator_ReturnsTrueForNonIdenticalSets)
    {
        const IntSet a = MakeSet({ 0, 1, 3 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 2, 3 }, kMemTempAlloc);
        CHECK_NOT_EQUAL(a, b);
    }

    TEST(NotEqualOperator_ReturnsFalseForIdenticalSets)
    {
        const IntSet a = MakeSet({ 0, 3 }, kMemTempAlloc);
        const IntSet b = MakeSet({ 0, 3 }, kMemTempAlloc);
        CHECK_NOT_EQUAL(true, a != b);
    }

    TEST(NotEqualOperator_ReturnsTrueForIdenticalSetsWhereOneIsUnsorted)
    {
        const IntSet a = MakeSet({ 0, 1, 2 }, kMemTempAlloc);
        const IntSet b = MakeUnsortedSet({ 0, 1, 2 }, kMemTempAlloc);
        CHECK_NOT_EQUAL(a, b);
    }
}

#include "Runtime/Core/Containers/hash_set.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <map>
#include <vector>

UNIT_TEST_SUITE(HashSet)
{
    // Every test knows the bucket of each int key.
    struct IntIdentityFunc
    {
        uint32_t operator()(int key) const { return uint32_t(key); }
    };

    typedef core::hash_set<int, IntIdentityFunc, std::equal_to<int> > IntSet;
    typedef core::hash_set<core::string> StringSet;

    // The first table, and the least that shrink_to_fit leaves.
    const uint32_t kInitialBucketCount = 64;
    // What 64 buckets hold before the first growth.
    const int kFirstGrowItemThreshold = 42;

    // Key index i of the string set is stringKeys[i].
    const char* const stringKeys[] = { "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth" };
    const int kStringKeyCount = int(sizeof(stringKeys) / sizeof(stringKeys[0]));

    core::string K(int index)
    {
        return core::string(stringKeys[index]);
    }

    template<typename Set>
    struct HashSetTestCase
    {
        void (*initialize)(Set& set);
        int expectedSize;
        int expectedBucketCount;
        int beginValue;
        int endValue;
    };

    void InitializeSetWithGeneratedElements(IntSet& set, int count, int first)
    {
        for (int key = first; key < first + count; ++key)
            set.insert(key);
    }

    void InitializeSetWithGeneratedElements(StringSet& set, int count)
    {
        for (int i = 0; i < count && i < kStringKeyCount; ++i)
            set.insert(K(i));
    }

    void Initialize_PristineSet(IntSet&)
    {
    }

    void Initialize_PristineSet(StringSet&)
    {
    }

    void Initialize_SetWithOneElementInserted(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, 1, 0);
    }

    void Initialize_SetWithOneElementInserted(StringSet& set)
    {
        InitializeSetWithGeneratedElements(set, 1);
    }

    void Initialize_SetWithOneElementInsertedThenErased(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, 1, 0);
        set.erase(0);
    }

    void Initialize_SetWithOneElementInsertedThenErased(StringSet& set)
    {
        InitializeSetWithGeneratedElements(set, 1);
        set.erase(K(0));
    }

    void Initialize_SetWith100InsertedElements(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, 100, 0);
    }

    void Initialize_SetWith100InsertedElementsWhereThe50FirstWereErased(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, 100, 0);
        for (int key = 0; key < 50; ++key)
            set.erase(key);
    }

    void Initialize_SetWith100InsertedElementsWhereThe50LastWereErased(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, 100, 0);
        for (int key = 50; key < 100; ++key)
            set.erase(key);
    }

    void Initialize_SetJustAboutToGrow(IntSet& set)
    {
        InitializeSetWithGeneratedElements(set, kFirstGrowItemThreshold, 0);
    }

    void Initialize_SetWith10InsertedElements(StringSet& set)
    {
        InitializeSetWithGeneratedElements(set, 10);
    }

    void Initialize_SetWith10InsertedElementsWhereThe5FirstWereErased(StringSet& set)
    {
        InitializeSetWithGeneratedElements(set, 10);
        for (int i = 0; i < 5; ++i)
            set.erase(K(i));
    }

    void Initialize_SetWith10InsertedElementsWhereThe5LastWereErased(StringSet& set)
    {
        InitializeSetWithGeneratedElements(set, 10);
        for (int i = 5; i < 10; ++i)
            set.erase(K(i));
    }

    template<typename Set>
    struct SetState
    {
        const char* name;
        HashSetTestCase<Set> testCase;
    };

    const SetState<IntSet> kEmptyIntSetStates[] = {
        { "PristineSet", { &Initialize_PristineSet, 0, 1, 0, 0 } },
        { "SetWithOneElementInsertedThenErased", { &Initialize_SetWithOneElementInsertedThenErased, 0, 64, 0, 0 } },
    };

    const SetState<IntSet> kNonEmptyIntSetStates[] = {
        { "SetWithOneElementInserted", { &Initialize_SetWithOneElementInserted, 1, 64, 0, 1 } },
        { "SetWith100InsertedElements", { &Initialize_SetWith100InsertedElements, 100, 256, 0, 100 } },
        { "SetWith100InsertedElementsWhereThe50FirstWereErased", { &Initialize_SetWith100InsertedElementsWhereThe50FirstWereErased, 50, 256, 50, 100 } },
        { "SetWith100InsertedElementsWhereThe50LastWereErased", { &Initialize_SetWith100InsertedElementsWhereThe50LastWereErased, 50, 256, 0, 50 } },
        { "SetJustAboutToGrow", { &Initialize_SetJustAboutToGrow, 42, 64, 0, 42 } },
    };

    const SetState<StringSet> kEmptyStringSetStates[] = {
        { "PristineSet", { &Initialize_PristineSet, 0, 1, 0, 0 } },
        { "SetWithOneElementInsertedThenErased", { &Initialize_SetWithOneElementInsertedThenErased, 0, 64, 0, 0 } },
    };

    const SetState<StringSet> kNonEmptyStringSetStates[] = {
        { "SetWithOneElementInserted", { &Initialize_SetWithOneElementInserted, 1, 64, 0, 1 } },
        { "SetWith10InsertedElements", { &Initialize_SetWith10InsertedElements, 10, 64, 0, 10 } },
        { "SetWith10InsertedElementsWhereThe5FirstWereErased", { &Initialize_SetWith10InsertedElementsWhereThe5FirstWereErased, 5, 64, 5, 10 } },
        { "SetWith10InsertedElementsWhereThe5LastWereErased", { &Initialize_SetWith10InsertedElementsWhereThe5LastWereErased, 5, 64, 0, 5 } },
    };

    template<typename Set, size_t Count>
    void EmitStates(Testing::TestCaseEmitter<HashSetTestCase<Set> >& emitter, const SetState<Set> (&states)[Count])
    {
        for (const SetState<Set>& state : states)
            emitter.WithName(state.name).WithValues(state.testCase);
    }

    void EmptyIntHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<IntSet> >& emitter)
    {
        EmitStates(emitter, kEmptyIntSetStates);
    }

    void NonEmptyIntHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<IntSet> >& emitter)
    {
        EmitStates(emitter, kNonEmptyIntSetStates);
    }

    void AllIntHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<IntSet> >& emitter)
    {
        EmptyIntHashSetStates(emitter);
        NonEmptyIntHashSetStates(emitter);
    }

    void EmptyStringHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<StringSet> >& emitter)
    {
        EmitStates(emitter, kEmptyStringSetStates);
    }

    void NonEmptyStringHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<StringSet> >& emitter)
    {
        EmitStates(emitter, kNonEmptyStringSetStates);
    }

    void AllStringHashSetStates(Testing::TestCaseEmitter<HashSetTestCase<StringSet> >& emitter)
    {
        EmptyStringHashSetStates(emitter);
        NonEmptyStringHashSetStates(emitter);
    }

    void CheckAllItemsVisitedOnce(const std::vector<int>& counts)
    {
        for (int count : counts)
            CHECK_EQUAL(1, count);
    }

    template<typename Key>
    void CheckAllItemsVisitedOnce(const std::map<Key, int>& counts)
    {
        for (const auto& entry : counts)
            CHECK_EQUAL(1, entry.second);
    }

    void InitializeStringMap(std::map<core::string, int>& expected, int begin, int end)
    {
        for (int i = begin; i < end; ++i)
        {
            if (i >= 0 && i < kStringKeyCount)
                expected[K(i)] = 0;
        }
    }

    // Plain or const: walks at most endValue - beginValue elements.
    template<typename SetRef>
    void CheckIntSetWalk(SetRef& set, int beginValue, int endValue)
    {
        const int count = endValue > beginValue ? endValue - beginValue : 0;
        std::vector<int> visits(size_t(count), 0);
        auto it = set.begin();
        for (int i = 0; i < count && it != set.end(); ++i, ++it)
        {
            const int key = *it;
            CHECK(key >= beginValue);
            CHECK(key < endValue);
            if (key >= beginValue && key < endValue)
            {
                CHECK_EQUAL(0, visits[size_t(key - beginValue)]);
                ++visits[size_t(key - beginValue)];
            }
        }
        CHECK_EQUAL(set.end(), it);
        CheckAllItemsVisitedOnce(visits);
    }

    void CheckSetHasConsecutiveNumberedElements(IntSet& set, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, set.size());
        CHECK_EQUAL(endValue - beginValue == 0, set.empty());

        CheckIntSetWalk(set, beginValue, endValue);
        const IntSet& constSet = set;
        CheckIntSetWalk(constSet, beginValue, endValue);

        for (int key = beginValue; key < endValue; ++key)
        {
            IntSet::iterator it = set.find(key);
            CHECK_NOT_EQUAL(set.end(), it);
            if (it != set.end())
                CHECK_EQUAL(key, *it);
            IntSet::const_iterator constIt = constSet.find(key);
            CHECK_NOT_EQUAL(constSet.end(), constIt);
            if (constIt != constSet.end())
                CHECK_EQUAL(key, *constIt);
        }
    }

    template<typename SetRef>
    void CheckStringSetWalk(SetRef& set, int beginValue, int endValue)
    {
        const int count = endValue > beginValue ? endValue - beginValue : 0;
        std::map<core::string, int> expected;
        InitializeStringMap(expected, beginValue, endValue);
        auto it = set.begin();
        for (int i = 0; i < count && it != set.end(); ++i, ++it)
        {
            const core::string key = *it;
            CHECK_EQUAL(1, expected.count(key));
            CHECK_EQUAL(0, expected[key]);
            ++expected[key];
        }
        CHECK_EQUAL(set.end(), it);
        CheckAllItemsVisitedOnce(expected);
    }

    void CheckSetHasConsecutiveNumberedElements(StringSet& set, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, set.size());
        CHECK_EQUAL(endValue - beginValue == 0, set.empty());

        CheckStringSetWalk(set, beginValue, endValue);
        const StringSet& constSet = set;
        CheckStringSetWalk(constSet, beginValue, endValue);

        for (int m = beginValue; m < endValue && m < kStringKeyCount; ++m)
            CHECK_NOT_EQUAL(set.end(), set.find(K(m)));
    }

    template<typename SetRef>
    void CheckUniqueElementWalk(SetRef& set, int count)
    {
        typedef typename std::remove_const<SetRef>::type::value_type Element;
        std::map<Element, int> visited;
        auto it = set.begin();
        for (int i = 0; i < count && it != set.end(); ++i, ++it)
        {
            CHECK_EQUAL(0, visited[*it]);
            ++visited[*it];
        }
        CHECK_EQUAL(set.end(), it);
        CheckAllItemsVisitedOnce(visited);
    }

    // Which elements remain is the iteration order's business; only their
    // number and uniqueness are checked.
    template<typename Set>
    void CheckSetHasUniqueElementCount(Set& set, int count)
    {
        CHECK_EQUAL(count, set.size());
        CHECK_EQUAL(count == 0, set.empty());
        CheckUniqueElementWalk(set, count);
        const Set& constSet = set;
        CheckUniqueElementWalk(constSet, count);
    }

    template<typename Set>
    void CheckSetEmpty(const Set& set)
    {
        CHECK_EQUAL(0, set.size());
        CHECK(set.empty());
        CHECK(set.begin() == set.end());
    }

    template<typename Set>
    void EraseSecondHalf(Set& set)
    {
        const size_t count = set.size();
        typename Set::iterator it = set.begin();
        for (size_t i = 0; i < count / 2; ++i)
            ++it;
        set.erase(it, set.end());
    }

    // Both sets end with K(0) to K(5) (identical) or with K(0) to K(5) and
    // K(3) to K(5), K(9) to K(11), in tables of 32 and 16 buckets.
    void Initialize_2SetsWith9InsertionsAnd3Deletions(StringSet& first, StringSet& second, bool identical)
    {
        first.reserve(16);
        second.reserve(4);
        const int c = identical ? 8 : 11;
        for (int j = 0; j <= 8; ++j)
        {
            first.insert(K(j));
            second.insert(K(c - j));
        }
        first.erase(first.find(K(6)));
        first.erase(first.find(K(7)));
        first.erase(first.find(K(8)));
        second.erase(second.find(K(8)));
        second.erase(second.find(K(6)));
        second.erase(second.find(K(7)));
    }

    // The table policy: rebuild in place, growth and shrink_to_fit.
    TEST(IntSet_DoesRehashIfMoreThanHalfOfTheNodesAreDeleted)
    {
        IntSet set(kMemTempAlloc);
        Initialize_SetJustAboutToGrow(set);
        const size_t bucketCount = set.bucket_count();
        for (int key = 0; key < 22; ++key)
            set.erase(key);
        set.insert(0);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    TEST(IntSet_GrowsInCapacityIfLessThanHalfOfTheNodesAreDeleted)
    {
        IntSet set(kMemTempAlloc);
        Initialize_SetJustAboutToGrow(set);
        const size_t bucketCount = set.bucket_count();
        for (int key = 0; key < 10; ++key)
            set.erase(key);
        set.insert(0);
        CHECK_EQUAL(2 * bucketCount, set.bucket_count());
    }

    TEST(IntSet_ShrinkToFit_ReducesBucketCountToAccomodateCurrentNumberOfElements)
    {
        IntSet set(kMemTempAlloc);
        InitializeSetWithGeneratedElements(set, 168, 0);
        for (int key = 0; key < 127; ++key)
            set.erase(key);
        CHECK_NOT_EQUAL(kInitialBucketCount, set.bucket_count());
        set.shrink_to_fit();
        CHECK_EQUAL(kInitialBucketCount, set.bucket_count());
    }

    TEST(IntSet_ShrinkToFit_KeepsAditionalBucketWhenShrinkingIfCurrentElementNumberIsAGrowThreshold)
    {
        IntSet set(kMemTempAlloc);
        InitializeSetWithGeneratedElements(set, 168, 0);
        for (int key = 0; key < 126; ++key)
            set.erase(key);
        CHECK_NOT_EQUAL(kInitialBucketCount, set.bucket_count());
        set.shrink_to_fit();
        CHECK_EQUAL(128, set.bucket_count());
    }

    TEST(IntSet_ShrinkToFit_CaNotReduceBucketCountBeneathMinimumCount)
    {
        IntSet set(kMemTempAlloc);
        InitializeSetWithGeneratedElements(set, 168, 0);
        for (int key = 0; key < 167; ++key)
            set.erase(key);
        CHECK_NOT_EQUAL(kInitialBucketCount, set.bucket_count());
        set.shrink_to_fit();
        CHECK_EQUAL(kInitialBucketCount, set.bucket_count());
    }

    TEST(IntSet_ShrinkToFitWithInitialSizeAtThreshold_DoesNotModifyBucketCount)
    {
        IntSet set(kMemTempAlloc);
        Initialize_SetJustAboutToGrow(set);
        CHECK_EQUAL(kInitialBucketCount, set.bucket_count());
        set.shrink_to_fit();
        CHECK_EQUAL(kInitialBucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(IntSet_bucket_count_Returns_ExpectedBucketCount, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(testCase.expectedBucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(IntSet_InitializedSet_Contains_ExpectedElements, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_erase_WithKeyNotInSet_ReturnsZero, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(0, set.erase(testCase.endValue));
    }

    PARAMETRIC_TEST(IntSet_erase_WithKeyNotInSet_DoesntChangeStateOfSet, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_erase_WithKeyInSet_ReturnsOne, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(1, set.erase(testCase.beginValue));
    }

    PARAMETRIC_TEST(IntSet_erase_WithKeyInSet_RemovesElement, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(testCase.beginValue);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_erase_WithIteratorInSet_RemovesElement, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(set.find(testCase.beginValue));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_erase_WithIteratorRangeInSet_RemovesElements, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        const int count = int(set.size());
        EraseSecondHalf(set);
        CheckSetHasUniqueElementCount(set, count / 2);
    }

    PARAMETRIC_TEST(IntSet_find_WithKeyNotInSet_ReturnsEndIterator, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(set.end(), set.find(testCase.endValue));
    }

    PARAMETRIC_TEST(IntSet_find_WithKeyInSet_ReturnsValidIterator, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet::iterator it = set.find(testCase.beginValue);
        CHECK_NOT_EQUAL(set.end(), it);
        if (it != set.end())
            CHECK_EQUAL(testCase.beginValue, *it);
    }

    PARAMETRIC_TEST(ConstIntSet_find_WithKeyNotInSet_ReturnsEndIterator, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        const IntSet& constSet = set;
        CHECK_EQUAL(constSet.end(), constSet.find(testCase.endValue));
    }

    PARAMETRIC_TEST(ConstIntSet_find_WithKeyInSet_ReturnsValidIterator, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        const IntSet& constSet = set;
        IntSet::const_iterator it = constSet.find(testCase.beginValue);
        CHECK_NOT_EQUAL(constSet.end(), it);
        if (it != constSet.end())
            CHECK_EQUAL(testCase.beginValue, *it);
    }

    PARAMETRIC_TEST(IntSet_insert_ReturnsValidIterator, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet::insert_result itPair = set.insert(testCase.endValue);
        CHECK_NOT_EQUAL(set.end(), itPair.first);
        if (itPair.first != set.end())
            CHECK_EQUAL(testCase.endValue, *itPair.first);
    }

    PARAMETRIC_TEST(IntSet_insert_WithKeyNotInSet_InsertsElement, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.insert(testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(IntSet_insert_WithKeyInSet_ReturnsValidIterator, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet::insert_result itPair = set.insert(testCase.beginValue);
        CHECK_NOT_EQUAL(set.end(), itPair.first);
        if (itPair.first != set.end())
            CHECK_EQUAL(testCase.beginValue, *itPair.first);
    }

    PARAMETRIC_TEST(IntSet_insert_WithKeyInSet_DoesntChangeStateOfSet, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.insert(testCase.beginValue);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_insert_RangeWithKeysNotInSet_InsertsElement, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet other(kMemHashMap);
        InitializeSetWithGeneratedElements(other, 10, testCase.endValue);
        set.insert(other.begin(), other.end());
        CheckSetHasUniqueElementCount(set, testCase.expectedSize + 10);
    }

    PARAMETRIC_TEST(IntSet_insert_RangeWithKeysInSet_DoesntChangeStateOfSet, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet other(kMemHashMap);
        testCase.initialize(other);
        set.insert(other.begin(), other.end());
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_count_WithKeyNotInSet_ReturnsZero, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(0, set.count(testCase.endValue));
    }

    PARAMETRIC_TEST(IntSet_count_WithKeyInSet_ReturnsOne, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(1, set.count(testCase.beginValue));
    }

    PARAMETRIC_TEST(IntSet_AssignmentOperator_BothSetsContainExpectedElements, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet copy(kMemHashMap);
        copy = set;
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_CopyConstructor_BothSetsContainExpectedElements, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet copy(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_swap_BothSetsContainExpectedElements, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        IntSet other(kMemHashMap);
        set.swap(other);
        CheckSetHasConsecutiveNumberedElements(set, 0, 0);
        CheckSetHasConsecutiveNumberedElements(other, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_clear_LeavesSetEmptyKeepMemory, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        const size_t bucketCount = set.bucket_count();
        set.clear();
        CheckSetEmpty(set);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(IntSet_clear_CanReconstructWithoutGrowing, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        const size_t bucketCount = set.bucket_count();
        set.clear();
        testCase.initialize(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(IntSet_clear_dealloc_LeavesSetEmptyDeallocMemory, AllIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.clear_dealloc();
        CheckSetEmpty(set);
        CHECK_EQUAL(1, set.bucket_count());
    }

    PARAMETRIC_TEST(IntSet_reserve_WithDoubleSize_DoesntChangeStateOfSet, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.reserve(size_t(2 * testCase.expectedSize));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntSet_reserve_WithZero_DoesntChangeStateOfSet, NonEmptyIntHashSetStates, HashSetTestCase<IntSet> testCase)
    {
        IntSet set(kMemHashMap);
        testCase.initialize(set);
        set.reserve(0);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    TEST(reserve_With_kFirstGrowItemThreshold_Items_DoesntGrowWhenInsertingItems)
    {
        IntSet set(kMemHashMap);
        set.reserve(kFirstGrowItemThreshold);
        const size_t bucketCount = set.bucket_count();
        InitializeSetWithGeneratedElements(set, kFirstGrowItemThreshold, 0);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    TEST(CanContain_kFirstGrowItemThreshold_ItemsBeforeGrowing)
    {
        IntSet set(kMemHashMap);
        InitializeSetWithGeneratedElements(set, kFirstGrowItemThreshold, 0);
        CHECK_EQUAL(64, set.bucket_count());
    }

    TEST(GrowsToDoubleSizeAt_kFirstGrowItemThreshold)
    {
        IntSet set(kMemHashMap);
        InitializeSetWithGeneratedElements(set, kFirstGrowItemThreshold + 1, 0);
        CHECK_EQUAL(128, set.bucket_count());
    }

    PARAMETRIC_TEST(StringSet_bucket_count_Returns_ExpectedBucketCount, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(testCase.expectedBucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(StringSet_InitializedSet_Contains_ExpectedElements, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_erase_WithKeyNotInSet_ReturnsZero, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(0, set.erase(core::string("someKeyNotInSet")));
    }

    PARAMETRIC_TEST(StringSet_erase_WithKeyNotInSet_DoesntChangeStateOfSet, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(core::string("someKeyNotInSet"));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_erase_WithKeyInSet_ReturnsOne, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(1, set.erase(K(testCase.beginValue)));
    }

    PARAMETRIC_TEST(StringSet_erase_WithKeyInSet_RemovesElement, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(K(testCase.beginValue));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_erase_WithIteratorInSet_RemovesElement, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.erase(set.find(K(testCase.beginValue)));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_erase_WithIteratorRangeInSet_RemovesElements, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        const int count = int(set.size());
        EraseSecondHalf(set);
        CheckSetHasUniqueElementCount(set, count / 2);
    }

    PARAMETRIC_TEST(StringSet_find_WithKeyNotInSet_ReturnsEndIterator, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(set.end(), set.find(core::string("someKeyNotInSet")));
    }

    PARAMETRIC_TEST(StringSet_find_WithKeyInSet_ReturnsValidIterator, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet::iterator it = set.find(K(testCase.beginValue));
        CHECK_NOT_EQUAL(set.end(), it);
        if (it != set.end())
            CHECK_EQUAL(stringKeys[testCase.beginValue], *it);
    }

    PARAMETRIC_TEST(ConstStringSet_find_WithKeyNotInSet_ReturnsEndIterator, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        const StringSet& constSet = set;
        CHECK_EQUAL(constSet.end(), constSet.find(core::string("someKeyNotInSet")));
    }

    PARAMETRIC_TEST(ConstStringSet_find_WithKeyInSet_ReturnsValidIterator, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        const StringSet& constSet = set;
        StringSet::const_iterator it = constSet.find(K(testCase.beginValue));
        CHECK_NOT_EQUAL(constSet.end(), it);
        if (it != constSet.end())
            CHECK_EQUAL(stringKeys[testCase.beginValue], *it);
    }

    PARAMETRIC_TEST(StringSet_insert_WithKeyNotInSet_ReturnsValidIterator, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet::insert_result itPair = set.insert(K(testCase.endValue));
        CHECK_NOT_EQUAL(set.end(), itPair.first);
        CHECK(itPair.second);
        if (itPair.first != set.end())
            CHECK_EQUAL(stringKeys[testCase.endValue], *itPair.first);
    }

    PARAMETRIC_TEST(StringSet_insert_WithKeyNotInSet_InsertsElement, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.insert(K(testCase.endValue));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(StringSet_insert_WithKeyInSet_ReturnsValidIterator, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet::insert_result itPair = set.insert(K(testCase.beginValue));
        CHECK_NOT_EQUAL(set.end(), itPair.first);
        CHECK(!itPair.second);
        if (itPair.first != set.end())
            CHECK_EQUAL(stringKeys[testCase.beginValue], *itPair.first);
    }

    PARAMETRIC_TEST(StringSet_insert_WithKeyInSet_DoesntChangeStateOfSet, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.insert(K(testCase.beginValue));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_count_WithKeyNotInSet_ReturnsZero, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(0, set.count(core::string("someKeyNotInSet")));
    }

    PARAMETRIC_TEST(StringSet_count_WithKeyInSet_ReturnsOne, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        CHECK_EQUAL(1, set.count(K(testCase.beginValue)));
    }

    PARAMETRIC_TEST(StringSet_AssignmentOperator_BothSetsContainExpectedElements, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet copy(kMemHashMap);
        copy = set;
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_CopyConstructor_BothSetsContainExpectedElements, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet copy(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CheckSetHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_swap_BothSetsContainExpectedElements, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        StringSet other(kMemHashMap);
        set.swap(other);
        CheckSetHasConsecutiveNumberedElements(set, 0, 0);
        CheckSetHasConsecutiveNumberedElements(other, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_clear_LeavesSetEmptyKeepMemory, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        const size_t bucketCount = set.bucket_count();
        set.clear();
        CheckSetEmpty(set);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(StringSet_clear_CanReconstructWithoutGrowing, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        const size_t bucketCount = set.bucket_count();
        set.clear();
        testCase.initialize(set);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
        CHECK_EQUAL(bucketCount, set.bucket_count());
    }

    PARAMETRIC_TEST(StringSet_clear_dealloc_LeavesSetEmptyDeallocMemory, AllStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.clear_dealloc();
        CheckSetEmpty(set);
        CHECK_EQUAL(1, set.bucket_count());
    }

    PARAMETRIC_TEST(StringSet_reserve_WithDoubleSize_DoesntChangeStateOfSet, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.reserve(size_t(2 * testCase.expectedSize));
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringSet_reserve_WithZero_DoesntChangeStateOfSet, NonEmptyStringHashSetStates, HashSetTestCase<StringSet> testCase)
    {
        StringSet set(kMemHashMap);
        testCase.initialize(set);
        set.reserve(0);
        CheckSetHasConsecutiveNumberedElements(set, testCase.beginValue, testCase.endValue);
    }

    TEST(StringSet_Insert_ElementsHaveExpectedMemLabel)
    {
        StringSet set(kMemTempAlloc);
        Initialize_SetWithOneElementInserted(set);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.begin()->get_memory_label().identifier);
    }

    TEST(StringSet_AssignmentOperator_ElementsHaveExpectedMemLabel)
    {
        StringSet set(kMemTempAlloc);
        Initialize_SetWithOneElementInserted(set);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.begin()->get_memory_label().identifier);
        StringSet copy = set;
        CHECK_EQUAL(kMemTempAlloc.identifier, copy.begin()->get_memory_label().identifier);
    }

    TEST(StringSet_CopyConstructor_ElementsHaveExpectedMemLabel)
    {
        StringSet set(kMemTempAlloc);
        Initialize_SetWithOneElementInserted(set);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.begin()->get_memory_label().identifier);
        StringSet copy(set);
        CHECK_EQUAL(kMemTempAlloc.identifier, copy.begin()->get_memory_label().identifier);
    }

    TEST(StringSet_CopyConstructor_WithMemLabel_ElementsHaveExpectedMemLabel)
    {
        StringSet set(kMemTempAlloc);
        Initialize_SetWithOneElementInserted(set);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.begin()->get_memory_label().identifier);
        StringSet copy(set, kMemHashMap);
        CHECK_EQUAL(kMemHashMap.identifier, copy.begin()->get_memory_label().identifier);
    }

    TEST(StringSet_EqualityOperator_ReturnsTrueForIdenticalSets)
    {
        StringSet lhs(kMemTempAlloc);
        StringSet rhs(kMemTempAlloc);
        Initialize_2SetsWith9InsertionsAnd3Deletions(lhs, rhs, true);
        CHECK(lhs == rhs);
    }

    TEST(StringSet_EqualityOperator_ReturnsFalseForDifferentSets)
    {
        StringSet lhs(kMemTempAlloc);
        StringSet rhs(kMemTempAlloc);
        Initialize_2SetsWith9InsertionsAnd3Deletions(lhs, rhs, false);
        CHECK(!(lhs == rhs));
    }

    TEST(StringSet_NotEqualityOperator_ReturnsFalseForIdenticalSets)
    {
        StringSet lhs(kMemTempAlloc);
        StringSet rhs(kMemTempAlloc);
        Initialize_2SetsWith9InsertionsAnd3Deletions(lhs, rhs, true);
        CHECK(!(lhs != rhs));
    }

    TEST(StringSet_NotEqualsOperator_ReturnsTrueForDifferentSets)
    {
        StringSet lhs(kMemTempAlloc);
        StringSet rhs(kMemTempAlloc);
        Initialize_2SetsWith9InsertionsAnd3Deletions(lhs, rhs, false);
        CHECK(lhs != rhs);
    }
}

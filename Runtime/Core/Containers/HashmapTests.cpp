#include "Runtime/Core/Containers/hash_map.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <map>
#include <vector>

UNIT_TEST_SUITE(HashMap)
{
    // Every test knows the bucket of each int key.
    struct IntIdentityFunc
    {
        uint32_t operator()(int key) const { return uint32_t(key); }
    };

    typedef core::hash_map<int, int, IntIdentityFunc, std::equal_to<int> > IntMap;
    typedef core::hash_map<core::string, int> StringMap;

    // What 64 buckets hold before the first growth.
    const int kFirstGrowItemThreshold = 42;

    // Key index i of the string map is stringKeys[i]; every element's value
    // is its index + 1000000.
    const char* const stringKeys[] = { "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth" };
    const int kStringKeyCount = int(sizeof(stringKeys) / sizeof(stringKeys[0]));

    int V(int index)
    {
        return index + 1000000;
    }

    core::string K(int index)
    {
        return core::string(stringKeys[index]);
    }

    // The checks read stringKeys at indices taken from values; a broken map
    // must not make them read outside it.
    bool IsStringKeyIndex(int index)
    {
        return index >= 0 && index < kStringKeyCount;
    }

    template<typename Map>
    struct HashMapTestCase
    {
        void (*initialize)(Map& map);
        int expectedSize;
        int expectedBucketCount;
        int beginValue;
        int endValue;
    };

    void InitializeMapWithGeneratedElements(IntMap& map, int count, int first)
    {
        for (int key = first; key < first + count; ++key)
            map.insert(key, V(key));
    }

    void InitializeMapWithGeneratedElements(StringMap& map, int count)
    {
        for (int i = 0; i < count; ++i)
            map.insert(K(i), V(i));
    }

    void Initialize_PristineMap(IntMap&)
    {
    }

    void Initialize_PristineMap(StringMap&)
    {
    }

    void Initialize_MapWithOneElementInserted(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, 1, 0);
    }

    void Initialize_MapWithOneElementInserted(StringMap& map)
    {
        InitializeMapWithGeneratedElements(map, 1);
    }

    void Initialize_MapWithOneElementInsertedThenErased(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, 1, 0);
        map.erase(0);
    }

    void Initialize_MapWithOneElementInsertedThenErased(StringMap& map)
    {
        InitializeMapWithGeneratedElements(map, 1);
        map.erase(K(0));
    }

    void Initialize_MapWith100InsertedElements(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, 100, 0);
    }

    void Initialize_MapWith100InsertedElementsWhereThe50FirstWereErased(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, 100, 0);
        for (int key = 0; key < 50; ++key)
            map.erase(key);
    }

    void Initialize_MapWith100InsertedElementsWhereThe50LastWereErased(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, 100, 0);
        for (int key = 50; key < 100; ++key)
            map.erase(key);
    }

    void Initialize_MapJustAboutToGrow(IntMap& map)
    {
        InitializeMapWithGeneratedElements(map, kFirstGrowItemThreshold, 0);
    }

    void Initialize_MapWith10InsertedElements(StringMap& map)
    {
        InitializeMapWithGeneratedElements(map, 10);
    }

    void Initialize_MapWith10InsertedElementsWhereThe5FirstWereErased(StringMap& map)
    {
        InitializeMapWithGeneratedElements(map, 10);
        for (int i = 0; i < 5; ++i)
            map.erase(K(i));
    }

    void Initialize_MapWith10InsertedElementsWhereThe5LastWereErased(StringMap& map)
    {
        InitializeMapWithGeneratedElements(map, 10);
        for (int i = 5; i < 10; ++i)
            map.erase(K(i));
    }

    template<typename Map>
    struct MapState
    {
        const char* name;
        HashMapTestCase<Map> testCase;
    };

    const MapState<IntMap> kEmptyIntMapStates[] = {
        { "PristineMap", { &Initialize_PristineMap, 0, 1, 0, 0 } },
        { "MapWithOneElementInsertedThenErased", { &Initialize_MapWithOneElementInsertedThenErased, 0, 64, 0, 0 } },
    };

    const MapState<IntMap> kNonEmptyIntMapStates[] = {
        { "MapWithOneElementInserted", { &Initialize_MapWithOneElementInserted, 1, 64, 0, 1 } },
        { "MapWith100InsertedElements", { &Initialize_MapWith100InsertedElements, 100, 256, 0, 100 } },
        { "MapWith100InsertedElementsWhereThe50FirstWereErased", { &Initialize_MapWith100InsertedElementsWhereThe50FirstWereErased, 50, 256, 50, 100 } },
        { "MapWith100InsertedElementsWhereThe50LastWereErased", { &Initialize_MapWith100InsertedElementsWhereThe50LastWereErased, 50, 256, 0, 50 } },
        { "MapJustAboutToGrow", { &Initialize_MapJustAboutToGrow, 42, 64, 0, 42 } },
    };

    const MapState<StringMap> kEmptyStringMapStates[] = {
        { "PristineMap", { &Initialize_PristineMap, 0, 1, 0, 0 } },
        { "MapWithOneElementInsertedThenErased", { &Initialize_MapWithOneElementInsertedThenErased, 0, 64, 0, 0 } },
    };

    const MapState<StringMap> kNonEmptyStringMapStates[] = {
        { "MapWithOneElementInserted", { &Initialize_MapWithOneElementInserted, 1, 64, 0, 1 } },
        { "MapWith10InsertedElements", { &Initialize_MapWith10InsertedElements, 10, 64, 0, 10 } },
        { "MapWith10InsertedElementsWhereThe5FirstWereErased", { &Initialize_MapWith10InsertedElementsWhereThe5FirstWereErased, 5, 64, 5, 10 } },
        { "MapWith10InsertedElementsWhereThe5LastWereErased", { &Initialize_MapWith10InsertedElementsWhereThe5LastWereErased, 5, 64, 0, 5 } },
    };

    template<typename Map, size_t Count>
    void EmitStates(Testing::TestCaseEmitter<HashMapTestCase<Map> >& emitter, const MapState<Map> (&states)[Count])
    {
        for (const MapState<Map>& state : states)
            emitter.WithName(state.name).WithValues(state.testCase);
    }

    void EmptyIntHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<IntMap> >& emitter)
    {
        EmitStates(emitter, kEmptyIntMapStates);
    }

    void NonEmptyIntHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<IntMap> >& emitter)
    {
        EmitStates(emitter, kNonEmptyIntMapStates);
    }

    void AllIntHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<IntMap> >& emitter)
    {
        EmptyIntHashMapStates(emitter);
        NonEmptyIntHashMapStates(emitter);
    }

    void EmptyStringHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<StringMap> >& emitter)
    {
        EmitStates(emitter, kEmptyStringMapStates);
    }

    void NonEmptyStringHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<StringMap> >& emitter)
    {
        EmitStates(emitter, kNonEmptyStringMapStates);
    }

    void AllStringHashMapStates(Testing::TestCaseEmitter<HashMapTestCase<StringMap> >& emitter)
    {
        EmptyStringHashMapStates(emitter);
        NonEmptyStringHashMapStates(emitter);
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
            if (IsStringKeyIndex(i))
                expected[K(i)] = 0;
        }
    }

    // Plain or const: walks at most endValue - beginValue elements.
    template<typename MapRef>
    void CheckIntMapWalk(MapRef& map, int beginValue, int endValue)
    {
        const int count = endValue > beginValue ? endValue - beginValue : 0;
        std::vector<int> visits(size_t(count), 0);
        auto it = map.begin();
        for (int i = 0; i < count && it != map.end(); ++i, ++it)
        {
            const int key = it->first;
            CHECK(key >= beginValue);
            CHECK(key < endValue);
            CHECK_EQUAL(key, it->second - 1000000);
            if (key >= beginValue && key < endValue)
            {
                CHECK_EQUAL(0, visits[size_t(key - beginValue)]);
                ++visits[size_t(key - beginValue)];
            }
        }
        CHECK_EQUAL(map.end(), it);
        CheckAllItemsVisitedOnce(visits);
    }

    void CheckMapHasConsecutiveNumberedElements(IntMap& map, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, map.size());
        CHECK_EQUAL(endValue - beginValue == 0, map.empty());

        CheckIntMapWalk(map, beginValue, endValue);
        const IntMap& constMap = map;
        CheckIntMapWalk(constMap, beginValue, endValue);

        for (int key = beginValue; key < endValue; ++key)
        {
            IntMap::iterator it = map.find(key);
            CHECK_NOT_EQUAL(map.end(), it);
            if (it != map.end())
                CHECK_EQUAL(key, it->second - 1000000);
            IntMap::const_iterator constIt = constMap.find(key);
            CHECK_NOT_EQUAL(constMap.end(), constIt);
            if (constIt != constMap.end())
                CHECK_EQUAL(key, constIt->second - 1000000);
            CHECK_EQUAL(key, map[key] - 1000000);
        }
    }

    template<typename MapRef>
    void CheckStringMapWalk(MapRef& map, int beginValue, int endValue)
    {
        const int count = endValue > beginValue ? endValue - beginValue : 0;
        std::map<core::string, int> expected;
        InitializeStringMap(expected, beginValue, endValue);
        auto it = map.begin();
        for (int i = 0; i < count && it != map.end(); ++i, ++it)
        {
            const core::string key = it->first;
            const int keyFromValue = it->second - 1000000;
            CHECK(keyFromValue >= beginValue);
            CHECK(keyFromValue < endValue);
            CHECK_EQUAL(1, expected.count(key));
            if (IsStringKeyIndex(keyFromValue))
                CHECK_EQUAL(stringKeys[keyFromValue], key);
            CHECK_EQUAL(0, expected[key]);
            ++expected[key];
        }
        CHECK_EQUAL(map.end(), it);
        CheckAllItemsVisitedOnce(expected);
    }

    void CheckMapHasConsecutiveNumberedElements(StringMap& map, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, map.size());
        CHECK_EQUAL(endValue - beginValue == 0, map.empty());

        CheckStringMapWalk(map, beginValue, endValue);
        const StringMap& constMap = map;
        CheckStringMapWalk(constMap, beginValue, endValue);

        for (int m = beginValue; m < endValue && IsStringKeyIndex(m); ++m)
        {
            const core::string key = K(m);
            StringMap::iterator it = map.find(key);
            CHECK_NOT_EQUAL(map.end(), it);
            if (it != map.end() && IsStringKeyIndex(it->second - 1000000))
                CHECK_EQUAL(stringKeys[it->second - 1000000], key);
            const int value = map[key];
            if (IsStringKeyIndex(value - 1000000))
                CHECK_EQUAL(stringKeys[value - 1000000], key);
        }
    }

    template<typename MapRef>
    void CheckUniqueElementWalk(MapRef& map, int count)
    {
        typedef typename std::remove_const<MapRef>::type::key_type Key;
        std::map<Key, int> visited;
        auto it = map.begin();
        for (int i = 0; i < count && it != map.end(); ++i, ++it)
        {
            const Key key = it->first;
            if constexpr (std::is_same<Key, int>::value)
                CHECK_EQUAL(key, it->second - 1000000);
            else if (IsStringKeyIndex(it->second - 1000000))
                CHECK_EQUAL(stringKeys[it->second - 1000000], key);
            CHECK_EQUAL(0, visited[key]);
            ++visited[key];
        }
        CHECK_EQUAL(map.end(), it);
        CheckAllItemsVisitedOnce(visited);
    }

    // Which elements remain is the iteration order's business; only their
    // number and integrity are checked.
    template<typename Map>
    void CheckMapHasUniqueElementCount(Map& map, int count)
    {
        CHECK_EQUAL(count, map.size());
        CHECK_EQUAL(count == 0, map.empty());
        CheckUniqueElementWalk(map, count);
        const Map& constMap = map;
        CheckUniqueElementWalk(constMap, count);
    }

    template<typename Map>
    void EraseSecondHalf(Map& map)
    {
        const size_t count = map.size();
        typename Map::iterator it = map.begin();
        for (size_t i = 0; i < count / 2; ++i)
            ++it;
        map.erase(it, map.end());
    }

    PARAMETRIC_TEST(IntMap_bucket_count_Returns_ExpectedBucketCount, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(testCase.expectedBucketCount, map.bucket_count());
    }

    PARAMETRIC_TEST(IntMap_InitializedMap_Contains_ExpectedElements, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyNotInMap_ReturnsZero, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map.erase(testCase.endValue));
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyNotInMap_DoesntChangeStateOfMap, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyInMap_ReturnsOne, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(1, map.erase(testCase.beginValue));
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyInMap_RemovesElement, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(testCase.beginValue);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_erase_WithIteratorInMap_RemovesElement, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(map.find(testCase.beginValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_erase_WithIteratorRangeInMap_RemovesElements, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        const int count = int(map.size());
        EraseSecondHalf(map);
        CheckMapHasUniqueElementCount(map, count / 2);
    }

    PARAMETRIC_TEST(IntMap_find_WithKeyNotInMap_ReturnsEndIterator, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(map.end(), map.find(testCase.endValue));
    }

    PARAMETRIC_TEST(IntMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap::iterator it = map.find(testCase.beginValue);
        CHECK_NOT_EQUAL(map.end(), it);
        if (it == map.end())
            return;
        CHECK_EQUAL(testCase.beginValue, it->first);
        CHECK_EQUAL(V(testCase.beginValue), it->second);
    }

    PARAMETRIC_TEST(ConstIntMap_find_WithKeyNotInMap_ReturnsEndIterator, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        const IntMap& constMap = map;
        CHECK_EQUAL(constMap.end(), constMap.find(testCase.endValue));
    }

    PARAMETRIC_TEST(ConstIntMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        const IntMap& constMap = map;
        IntMap::const_iterator it = constMap.find(testCase.beginValue);
        CHECK_NOT_EQUAL(constMap.end(), it);
        if (it == constMap.end())
            return;
        CHECK_EQUAL(testCase.beginValue, it->first);
        CHECK_EQUAL(V(testCase.beginValue), it->second);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyNotInMap_ReturnsValidIterator, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap::insert_result itPair = map.insert(testCase.endValue, V(testCase.endValue));
        CHECK_NOT_EQUAL(map.end(), itPair.first);
        CHECK(itPair.second);
        if (itPair.first == map.end())
            return;
        CHECK_EQUAL(testCase.endValue, itPair.first->first);
        CHECK_EQUAL(V(testCase.endValue), itPair.first->second);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyNotInMap_InsertsElement, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.insert(testCase.endValue, V(testCase.endValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyInMap_ReturnsValidIterator, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap::insert_result itPair = map.insert(testCase.beginValue, V(testCase.endValue));
        CHECK_NOT_EQUAL(map.end(), itPair.first);
        CHECK(!itPair.second);
        if (itPair.first == map.end())
            return;
        CHECK_EQUAL(testCase.beginValue, itPair.first->first);
        CHECK_EQUAL(V(testCase.beginValue), itPair.first->second);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.insert(testCase.beginValue, V(testCase.endValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_insert_RangeWithKeysNotInMap_InsertsElement, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap other(kMemHashMap);
        InitializeMapWithGeneratedElements(other, 10, testCase.endValue);
        map.insert(other.begin(), other.end());
        CheckMapHasUniqueElementCount(map, testCase.expectedSize + 10);
    }

    PARAMETRIC_TEST(IntMap_insert_RangeWithKeysInMap_DoesntChangeStateOfMap, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap other(kMemHashMap);
        testCase.initialize(other);
        map.insert(other.begin(), other.end());
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map[testCase.endValue]);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyNotInMap_InsertsElement, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map[testCase.endValue] = V(testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyInMap_ReturnsCorrespondingValue, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(V(testCase.beginValue), map[testCase.beginValue]);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        (void)map[testCase.beginValue];
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_count_WithKeyNotInMap_ReturnsZero, AllIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map.count(testCase.endValue));
    }

    PARAMETRIC_TEST(IntMap_count_WithKeyInMap_ReturnsOne, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(1, map.count(testCase.beginValue));
    }

    PARAMETRIC_TEST(IntMap_AssignmentOperator_BothMapsContainExpectedElements, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap copy(kMemHashMap);
        copy = map;
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_CopyConstructor_BothMapsContainExpectedElements, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap copy(map);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_swap_BothMapsContainExpectedElements, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        IntMap other(kMemHashMap);
        map.swap(other);
        CheckMapHasConsecutiveNumberedElements(map, 0, 0);
        CheckMapHasConsecutiveNumberedElements(other, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_clear_LeavesMapEmpty, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.clear();
        CheckMapHasConsecutiveNumberedElements(map, 0, 0);
    }

    PARAMETRIC_TEST(IntMap_reserve_WithDoubleSize_DoesntChangeStateOfMap, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.reserve(size_t(2 * testCase.expectedSize));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(IntMap_reserve_WithZero_DoesntChangeStateOfMap, NonEmptyIntHashMapStates, HashMapTestCase<IntMap> testCase)
    {
        IntMap map(kMemHashMap);
        testCase.initialize(map);
        map.reserve(0);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    TEST(reserve_With_kFirstGrowItemThreshold_Items_DoesntGrowWhenInsertingItems)
    {
        IntMap map(kMemHashMap);
        map.reserve(kFirstGrowItemThreshold);
        const size_t bucketCount = map.bucket_count();
        InitializeMapWithGeneratedElements(map, kFirstGrowItemThreshold, 0);
        CHECK_EQUAL(bucketCount, map.bucket_count());
    }

    TEST(CanContain_kFirstGrowItemThreshold_ItemsBeforeGrowing)
    {
        IntMap map(kMemHashMap);
        InitializeMapWithGeneratedElements(map, kFirstGrowItemThreshold, 0);
        CHECK_EQUAL(64, map.bucket_count());
    }

    TEST(GrowsToDoubleSizeAt_kFirstGrowItemThreshold)
    {
        IntMap map(kMemHashMap);
        InitializeMapWithGeneratedElements(map, kFirstGrowItemThreshold + 1, 0);
        CHECK_EQUAL(128, map.bucket_count());
    }

    PARAMETRIC_TEST(StringMap_bucket_count_Returns_ExpectedBucketCount, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(testCase.expectedBucketCount, map.bucket_count());
    }

    PARAMETRIC_TEST(StringMap_InitializedMap_Contains_ExpectedElements, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyNotInMap_ReturnsZero, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map.erase(core::string("someKeyNotInMap")));
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyNotInMap_DoesntChangeStateOfMap, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(core::string("someKeyNotInMap"));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyInMap_ReturnsOne, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(1, map.erase(K(testCase.beginValue)));
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyInMap_RemovesElement, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(K(testCase.beginValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_erase_WithIteratorInMap_RemovesElement, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.erase(map.find(K(testCase.beginValue)));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue + 1, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_erase_WithIteratorRangeInMap_RemovesElements, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        const int count = int(map.size());
        EraseSecondHalf(map);
        CheckMapHasUniqueElementCount(map, count / 2);
    }

    PARAMETRIC_TEST(StringMap_find_WithKeyNotInMap_ReturnsEndIterator, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(map.end(), map.find(core::string("someKeyNotInMap")));
    }

    PARAMETRIC_TEST(StringMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap::iterator it = map.find(K(testCase.beginValue));
        CHECK_NOT_EQUAL(map.end(), it);
        if (it == map.end())
            return;
        CHECK_EQUAL(stringKeys[testCase.beginValue], it->first);
        CHECK_EQUAL(V(testCase.beginValue), it->second);
    }

    PARAMETRIC_TEST(ConstStringMap_find_WithKeyNotInMap_ReturnsEndIterator, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        const StringMap& constMap = map;
        CHECK_EQUAL(constMap.end(), constMap.find(core::string("someKeyNotInMap")));
    }

    PARAMETRIC_TEST(ConstStringMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        const StringMap& constMap = map;
        StringMap::const_iterator it = constMap.find(K(testCase.beginValue));
        CHECK_NOT_EQUAL(constMap.end(), it);
        if (it == constMap.end())
            return;
        CHECK_EQUAL(stringKeys[testCase.beginValue], it->first);
        CHECK_EQUAL(V(testCase.beginValue), it->second);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyNotInMap_ReturnsValidIterator, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap::insert_result itPair = map.insert(K(testCase.endValue), V(testCase.endValue));
        CHECK_NOT_EQUAL(map.end(), itPair.first);
        CHECK(itPair.second);
        if (itPair.first == map.end())
            return;
        CHECK_EQUAL(stringKeys[testCase.endValue], itPair.first->first);
        CHECK_EQUAL(V(testCase.endValue), itPair.first->second);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyNotInMap_InsertsElement, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.insert(K(testCase.endValue), V(testCase.endValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyInMap_ReturnsValidIterator, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap::insert_result itPair = map.insert(K(testCase.beginValue), V(testCase.endValue));
        CHECK_NOT_EQUAL(map.end(), itPair.first);
        CHECK(!itPair.second);
        if (itPair.first == map.end())
            return;
        CHECK_EQUAL(stringKeys[testCase.beginValue], itPair.first->first);
        CHECK_EQUAL(V(testCase.beginValue), itPair.first->second);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.insert(K(testCase.beginValue), V(testCase.endValue));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    TEST(StringMap_insert_InsertedElementHasExpectedLabel)
    {
        StringMap testMap(kMemTest);
        StringMap defaultMap(kMemDefault);
        testMap.insert(K(0), 1);
        defaultMap.insert(K(0), 1);
        CHECK_EQUAL(kMemTest.identifier, testMap.begin()->first.get_memory_label().identifier);
        CHECK_EQUAL(kMemDefault.identifier, defaultMap.begin()->first.get_memory_label().identifier);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map[K(testCase.endValue)]);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyNotInMap_InsertsElement, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map[K(testCase.endValue)] = V(testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue + 1);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyInMap_ReturnsCorrespondingValue, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(V(testCase.beginValue), map[K(testCase.beginValue)]);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        (void)map[K(testCase.beginValue)];
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    TEST(StringMap_IndexOperator_WithKeyNotInMap_InsertedElementHasExpectedLabel)
    {
        StringMap testMap(kMemTest);
        StringMap defaultMap(kMemDefault);
        testMap[K(0)];
        defaultMap[K(0)];
        CHECK_EQUAL(kMemTest.identifier, testMap.begin()->first.get_memory_label().identifier);
        CHECK_EQUAL(kMemDefault.identifier, defaultMap.begin()->first.get_memory_label().identifier);
    }

    PARAMETRIC_TEST(StringMap_count_WithKeyNotInMap_ReturnsZero, AllStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(0, map.count(core::string("someKeyNotInMap")));
    }

    PARAMETRIC_TEST(StringMap_count_WithKeyInMap_ReturnsOne, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        CHECK_EQUAL(1, map.count(K(testCase.beginValue)));
    }

    PARAMETRIC_TEST(StringMap_AssignmentOperator_BothMapsContainExpectedElements, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap copy(kMemHashMap);
        copy = map;
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_CopyConstructor_BothMapsContainExpectedElements, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap copy(map);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
        CheckMapHasConsecutiveNumberedElements(copy, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_swap_BothMapsContainExpectedElements, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        StringMap other(kMemHashMap);
        map.swap(other);
        CheckMapHasConsecutiveNumberedElements(map, 0, 0);
        CheckMapHasConsecutiveNumberedElements(other, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_clear_LeavesMapEmpty, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.clear();
        CheckMapHasConsecutiveNumberedElements(map, 0, 0);
    }

    PARAMETRIC_TEST(StringMap_reserve_WithDoubleSize_DoesntChangeStateOfMap, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.reserve(size_t(2 * testCase.expectedSize));
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    PARAMETRIC_TEST(StringMap_reserve_WithZero_DoesntChangeStateOfMap, NonEmptyStringHashMapStates, HashMapTestCase<StringMap> testCase)
    {
        StringMap map(kMemHashMap);
        testCase.initialize(map);
        map.reserve(0);
        CheckMapHasConsecutiveNumberedElements(map, testCase.beginValue, testCase.endValue);
    }

    TEST(IntMap_EqualityOperator_ReturnsTrueForIdenticalMaps)
    {
        IntMap first(kMemTempAlloc);
        IntMap second(kMemTempAlloc);
        InitializeMapWithGeneratedElements(first, 5, 0);
        InitializeMapWithGeneratedElements(second, 5, 0);
        CHECK_EQUAL(true, first == second);
    }

    TEST(IntMap_EqualityOperator_ReturnsFalseForDifferentMaps)
    {
        IntMap first(kMemTempAlloc);
        IntMap second(kMemTempAlloc);
        InitializeMapWithGeneratedElements(first, 5, 0);
        InitializeMapWithGeneratedElements(second, 2, 0);
        CHECK_EQUAL(false, first == second);
    }

    TEST(IntMap_NotEqualsOperator_ReturnsFalseForIdenticalMaps)
    {
        IntMap first(kMemTempAlloc);
        IntMap second(kMemTempAlloc);
        InitializeMapWithGeneratedElements(first, 5, 0);
        InitializeMapWithGeneratedElements(second, 5, 0);
        CHECK_EQUAL(false, first != second);
    }

    TEST(IntMap_NotEqualsOperator_ReturnsTrueForDifferentMaps)
    {
        IntMap first(kMemTempAlloc);
        IntMap second(kMemTempAlloc);
        InitializeMapWithGeneratedElements(first, 5, 0);
        InitializeMapWithGeneratedElements(second, 2, 0);
        CHECK_EQUAL(true, first != second);
    }
}

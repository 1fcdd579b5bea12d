#include "Runtime/Utilities/vector_map.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <string>
#include <utility>

UNIT_TEST_SUITE(VectorMap)
{
    typedef vector_map<int, int> IntMap;
    typedef vector_map<core::string, int> StringMap;

    const int kValueOffset = 1000000;
    const int kStringKeyCount = 12;
    const char* const stringKeys[kStringKeyCount] = { "01 First", "02 Second", "03 Third", "04 Fourth", "05 Fifth", "06 Sixth", "07 Seventh", "08 Eighth", "09 Ninth", "10 Tenth", "11 Eleventh", "12 Twelfth" };

    // A named map state: its initialiser turns an empty map into the state,
    // which holds exactly the element numbers beginValue to endValue - 1.
    template<typename Map>
    struct VectorMapTestCase
    {
        void (*initializer)(Map& map);
        int size;
        int beginValue;
        int endValue;
    };

    // Element n has key n (int maps) or stringKeys[n] (string maps) and
    // value n + kValueOffset.
    struct IntMapKeys
    {
        typedef IntMap Map;
        static const int kFillCount = 100;
        static int Key(int n) { return n; }
        static int ForeignKey(int endValue) { return endValue; }
    };

    struct StringMapKeys
    {
        typedef StringMap Map;
        static const int kFillCount = 10;
        static core::string Key(int n) { return core::string(stringKeys[n]); }
        static core::string ForeignKey(int) { return core::string("someKeyNotInMap"); }
    };

    template<typename Keys>
    void InitializeMapWithGeneratedElements(typename Keys::Map& map, int count)
    {
        for (int n = 0; n < count; ++n)
            map.insert(std::make_pair(Keys::Key(n), n + kValueOffset));
    }

    template<typename Keys>
    void InitializeMapWithGeneratedElementsInReverse(typename Keys::Map& map, int count)
    {
        for (int n = count - 1; n >= 0; --n)
            map.insert(std::make_pair(Keys::Key(n), n + kValueOffset));
    }

    template<typename Keys>
    void EraseElements(typename Keys::Map& map, int first, int last)
    {
        for (int n = first; n < last; ++n)
            map.erase(Keys::Key(n));
    }

    template<typename Keys>
    void Initialize_PristineMap(typename Keys::Map&) {}

    template<typename Keys>
    void Initialize_MapWithOneElementInsertedThenErased(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElements<Keys>(map, 1);
        EraseElements<Keys>(map, 0, 1);
    }

    template<typename Keys>
    void Initialize_MapWithOneElementInserted(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElements<Keys>(map, 1);
    }

    template<typename Keys>
    void Initialize_MapWithInsertedElements(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElements<Keys>(map, Keys::kFillCount);
    }

    template<typename Keys>
    void Initialize_MapWithReversedInsertedElements(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElementsInReverse<Keys>(map, Keys::kFillCount);
    }

    template<typename Keys>
    void Initialize_MapWithInsertedElementsWhereTheFirstHalfWereErased(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElements<Keys>(map, Keys::kFillCount);
        EraseElements<Keys>(map, 0, Keys::kFillCount / 2);
    }

    template<typename Keys>
    void Initialize_MapWithReversedInsertedElementsWhereTheFirstHalfWereErased(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElementsInReverse<Keys>(map, Keys::kFillCount);
        EraseElements<Keys>(map, 0, Keys::kFillCount / 2);
    }

    template<typename Keys>
    void Initialize_MapWithInsertedElementsWhereTheLastHalfWereErased(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElements<Keys>(map, Keys::kFillCount);
        EraseElements<Keys>(map, Keys::kFillCount / 2, Keys::kFillCount);
    }

    template<typename Keys>
    void Initialize_MapWithReversedInsertedElementsWhereTheLastHalfWereErased(typename Keys::Map& map)
    {
        InitializeMapWithGeneratedElementsInReverse<Keys>(map, Keys::kFillCount);
        EraseElements<Keys>(map, Keys::kFillCount / 2, Keys::kFillCount);
    }

    template<typename Keys>
    void EmptyVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<typename Keys::Map> >& emitter)
    {
        typedef VectorMapTestCase<typename Keys::Map> Case;
        emitter.WithName("PristineMap").WithValues(Case { &Initialize_PristineMap<Keys>, 0, 0, 0 });
        emitter.WithName("MapWithOneElementInsertedThenErased").WithValues(Case { &Initialize_MapWithOneElementInsertedThenErased<Keys>, 0, 0, 0 });
    }

    template<typename Keys>
    void NonEmptyVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<typename Keys::Map> >& emitter)
    {
        typedef VectorMapTestCase<typename Keys::Map> Case;
        const int fill = Keys::kFillCount;
        const int half = fill / 2;
        emitter.WithName("MapWithOneElementInserted").WithValues(Case { &Initialize_MapWithOneElementInserted<Keys>, 1, 0, 1 });
        emitter.WithName(Format("MapWith%dInsertedElements", fill)).WithValues(Case { &Initialize_MapWithInsertedElements<Keys>, fill, 0, fill });
        emitter.WithName(Format("MapWith%dReversedInsertedElements", fill)).WithValues(Case { &Initialize_MapWithReversedInsertedElements<Keys>, fill, 0, fill });
        emitter.WithName(Format("MapWith%dInsertedElementsWhereThe%dFirstWereErased", fill, half))
            .WithValues(Case { &Initialize_MapWithInsertedElementsWhereTheFirstHalfWereErased<Keys>, half, half, fill });
        emitter.WithName(Format("MapWith%dReversedInsertedElementsWhereThe%dFirstWereErased", fill, half))
            .WithValues(Case { &Initialize_MapWithReversedInsertedElementsWhereTheFirstHalfWereErased<Keys>, half, half, fill });
        emitter.WithName(Format("MapWith%dInsertedElementsWhereThe%dLastWereErased", fill, half))
            .WithValues(Case { &Initialize_MapWithInsertedElementsWhereTheLastHalfWereErased<Keys>, half, 0, half });
        emitter.WithName(Format("MapWith%dReversedInsertedElementsWhereThe%dLastWereErased", fill, half))
            .WithValues(Case { &Initialize_MapWithReversedInsertedElementsWhereTheLastHalfWereErased<Keys>, half, 0, half });
    }

    template<typename Keys>
    void AllVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<typename Keys::Map> >& emitter)
    {
        EmptyVectorMapStates<Keys>(emitter);
        NonEmptyVectorMapStates<Keys>(emitter);
    }

    void EmptyIntVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<IntMap> >& emitter) { EmptyVectorMapStates<IntMapKeys>(emitter); }
    void NonEmptyIntVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<IntMap> >& emitter) { NonEmptyVectorMapStates<IntMapKeys>(emitter); }
    void AllIntVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<IntMap> >& emitter) { AllVectorMapStates<IntMapKeys>(emitter); }
    void EmptyStringVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<StringMap> >& emitter) { EmptyVectorMapStates<StringMapKeys>(emitter); }
    void NonEmptyStringVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<StringMap> >& emitter) { NonEmptyVectorMapStates<StringMapKeys>(emitter); }
    void AllStringVectorMapStates(Testing::TestCaseEmitter<VectorMapTestCase<StringMap> >& emitter) { AllVectorMapStates<StringMapKeys>(emitter); }

    // The map holds exactly the elements beginValue to endValue - 1, found
    // both by iteration and by lookup.
    void CheckMapHasConsecutiveNumberedElements(IntMap& map, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, map.size());
        CHECK_EQUAL(endValue - beginValue == 0, map.empty());
        for (int pass = 0; pass < 2; ++pass)
        {
            IntMap::iterator it = map.begin();
            for (int i = beginValue; i < endValue && it != map.end(); ++i, ++it)
            {
                const int key = it->first;
                CHECK(key >= beginValue);
                CHECK(key < endValue);
                CHECK_EQUAL(i, key);
                CHECK_EQUAL(key, it->second - kValueOffset);
            }
            CHECK_EQUAL(map.end(), it);
        }
        for (int i = beginValue; i < endValue; ++i)
        {
            IntMap::iterator found = map.find(i);
            CHECK_NOT_EQUAL(map.end(), found);
            if (found != map.end())
                CHECK_EQUAL(i, found->second - kValueOffset);
            CHECK_EQUAL(i, map[i] - kValueOffset);
        }
    }

    // A broken map may hold values that number no key; those are not looked up.
    bool IsStringKeyNumber(int n) { return n >= 0 && n < kStringKeyCount; }

    void CheckMapHasConsecutiveNumberedElements(StringMap& map, int beginValue, int endValue)
    {
        CHECK(beginValue <= endValue);
        CHECK_EQUAL(endValue - beginValue, map.size());
        CHECK_EQUAL(endValue - beginValue == 0, map.empty());
        for (int pass = 0; pass < 2; ++pass)
        {
            StringMap::iterator it = map.begin();
            for (int i = beginValue; i < endValue && it != map.end(); ++i, ++it)
            {
                const int keyFromValue = it->second - kValueOffset;
                CHECK(keyFromValue >= beginValue);
                CHECK(keyFromValue < endValue);
                CHECK_EQUAL(i, keyFromValue);
                if (IsStringKeyNumber(keyFromValue))
                    CHECK_EQUAL(stringKeys[keyFromValue], it->first);
            }
            CHECK_EQUAL(map.end(), it);
        }
        for (int i = beginValue; i < endValue; ++i)
        {
            const core::string key(stringKeys[i]);
            StringMap::iterator found = map.find(key);
            CHECK_NOT_EQUAL(map.end(), found);
            if (found != map.end() && IsStringKeyNumber(found->second - kValueOffset))
                CHECK_EQUAL(stringKeys[found->second - kValueOffset], key);
            const int indexed = map[key] - kValueOffset;
            if (IsStringKeyNumber(indexed))
                CHECK_EQUAL(stringKeys[indexed], key);
        }
    }

    // The bodies of the parametric tests, written once for both map types.
    template<typename Keys>
    struct Bodies
    {
        typedef typename Keys::Map Map;
        typedef VectorMapTestCase<Map> Case;

        static void Initialize(Map& map, const Case& testCase) { testCase.initializer(map); }

        static void InitializedMap_Contains_ExpectedElements(Case c)
        {
            Map map;
            Initialize(map, c);
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }

        static void erase_WithKeyNotInMap_ReturnsZero(Case c)
        {
            Map map;
            Initialize(map, c);
            const size_t r = map.erase(Keys::ForeignKey(c.endValue));
            CHECK_EQUAL(0, r);
        }

        static void erase_WithKeyNotInMap_DoesntChangeStateOfMap(Case c)
        {
            Map map;
            Initialize(map, c);
            map.erase(Keys::ForeignKey(c.endValue));
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }

        static void erase_WithKeyInMap_ReturnsOne(Case c)
        {
            Map map;
            Initialize(map, c);
            const size_t r = map.erase(Keys::Key(c.beginValue));
            CHECK_EQUAL(1, r);
        }

        static void erase_WithKeyInMap_RemovesElement(Case c)
        {
            Map map;
            Initialize(map, c);
            map.erase(Keys::Key(c.beginValue));
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue + 1, c.endValue);
        }

        static void erase_WithIteratorInMap_RemovesElement(Case c)
        {
            Map map;
            Initialize(map, c);
            typename Map::iterator found = map.find(Keys::Key(c.beginValue));
            CHECK_NOT_EQUAL(map.end(), found);
            if (found != map.end())
                map.erase(found);
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue + 1, c.endValue);
        }

        static void erase_WithIteratorRangeInMap_RemovesElements(Case c)
        {
            Map map;
            Initialize(map, c);
            const int n = int(map.size());
            map.erase(map.begin() + n / 2, map.end());
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue - (n - n / 2));
        }

        static void find_WithKeyNotInMap_ReturnsEndIterator(Case c)
        {
            Map map;
            Initialize(map, c);
            typename Map::iterator it = map.find(Keys::ForeignKey(c.endValue));
            CHECK_EQUAL(map.end(), it);
        }

        static void find_WithKeyInMap_ReturnsValidIterator(Case c)
        {
            Map map;
            Initialize(map, c);
            typename Map::iterator it = map.find(Keys::Key(c.beginValue));
            CHECK_NOT_EQUAL(map.end(), it);
            if (it == map.end())
                return;
            CHECK_EQUAL(Keys::Key(c.beginValue), it->first);
            CHECK_EQUAL(c.beginValue + kValueOffset, it->second);
        }

        static void insert_WithKeyNotInMap_ReturnsValidIterator(Case c)
        {
            Map map;
            Initialize(map, c);
            std::pair<typename Map::iterator, bool> itPair = map.insert(std::make_pair(Keys::Key(c.endValue), c.endValue + kValueOffset));
            CHECK_NOT_EQUAL(map.end(), itPair.first);
            CHECK(itPair.second);
            if (itPair.first == map.end())
                return;
            CHECK_EQUAL(Keys::Key(c.endValue), itPair.first->first);
            CHECK_EQUAL(c.endValue + kValueOffset, itPair.first->second);
        }

        static void insert_WithKeyNotInMap_InsertsElement(Case c)
        {
            Map map;
            Initialize(map, c);
            map.insert(std::make_pair(Keys::Key(c.endValue), c.endValue + kValueOffset));
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue + 1);
        }

        static void insert_WithKeyInMap_ReturnsValidIterator(Case c)
        {
            Map map;
            Initialize(map, c);
            std::pair<typename Map::iterator, bool> itPair = map.insert(std::make_pair(Keys::Key(c.beginValue), c.endValue + kValueOffset));
            CHECK_NOT_EQUAL(map.end(), itPair.first);
            CHECK(!itPair.second);
            if (itPair.first == map.end())
                return;
            CHECK_EQUAL(Keys::Key(c.beginValue), itPair.first->first);
            CHECK_EQUAL(c.beginValue + kValueOffset, itPair.first->second);
        }

        static void insert_WithKeyInMap_DoesntChangeStateOfMap(Case c)
        {
            Map map;
            Initialize(map, c);
            map.insert(std::make_pair(Keys::Key(c.beginValue), c.endValue + kValueOffset));
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }

        static void IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue(Case c)
        {
            Map map;
            Initialize(map, c);
            const int v = map[Keys::Key(c.endValue)];
            CHECK_EQUAL(0, v);
        }

        static void IndexOperator_WithKeyNotInMap_InsertsElement(Case c)
        {
            Map map;
            Initialize(map, c);
            map[Keys::Key(c.endValue)] = c.endValue + kValueOffset;
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue + 1);
        }

        static void IndexOperator_WithKeyInMap_ReturnsCorrespondingValue(Case c)
        {
            Map map;
            Initialize(map, c);
            const int v = map[Keys::Key(c.beginValue)];
            CHECK_EQUAL(c.beginValue + kValueOffset, v);
        }

        static void IndexOperator_WithKeyInMap_DoesntChangeStateOfMap(Case c)
        {
            Map map;
            Initialize(map, c);
            (void)map[Keys::Key(c.beginValue)];
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }

        static void count_WithKeyNotInMap_ReturnsZero(Case c)
        {
            Map map;
            Initialize(map, c);
            const size_t r = map.count(Keys::ForeignKey(c.endValue));
            CHECK_EQUAL(0, r);
        }

        static void count_WithKeyInMap_ReturnsOne(Case c)
        {
            Map map;
            Initialize(map, c);
            const size_t r = map.count(Keys::Key(c.beginValue));
            CHECK_EQUAL(1, r);
        }

        static void AssignmentOperator_BothMapsContainExpectedElements(Case c)
        {
            Map map;
            Initialize(map, c);
            Map copy;
            copy = map;
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
            CheckMapHasConsecutiveNumberedElements(copy, c.beginValue, c.endValue);
        }

        static void CopyConstructor_BothMapsContainExpectedElements(Case c)
        {
            Map map;
            Initialize(map, c);
            Map copy(map);
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
            CheckMapHasConsecutiveNumberedElements(copy, c.beginValue, c.endValue);
        }

        static void swap_BothMapsContainExpectedElements(Case c)
        {
            Map map;
            Initialize(map, c);
            Map other;
            map.swap(other);
            CheckMapHasConsecutiveNumberedElements(map, 0, 0);
            CheckMapHasConsecutiveNumberedElements(other, c.beginValue, c.endValue);
        }

        static void clear_LeavesMapEmpty(Case c)
        {
            Map map;
            Initialize(map, c);
            map.clear();
            CheckMapHasConsecutiveNumberedElements(map, 0, 0);
        }

        static void reserve_WithDoubleSize_DoesntChangeStateOfMap(Case c)
        {
            Map map;
            Initialize(map, c);
            map.reserve(size_t(c.size) * 2);
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }

        static void reserve_WithZero_DoesntChangeStateOfMap(Case c)
        {
            Map map;
            Initialize(map, c);
            map.reserve(0);
            CheckMapHasConsecutiveNumberedElements(map, c.beginValue, c.endValue);
        }
    };

    TEST(IndexOperator_WithInitializedStdString_DoesntMoveFromArgument)
    {
        vector_map<std::string, int> map;
        std::string key("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        (void)map[key];
        CHECK_EQUAL("ABCDEFGHIJKLMNOPQRSTUVWXYZ", key);
    }

    PARAMETRIC_TEST(IntMap_InitializedMap_Contains_ExpectedElements, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::InitializedMap_Contains_ExpectedElements(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyNotInMap_ReturnsZero, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithKeyNotInMap_ReturnsZero(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyNotInMap_DoesntChangeStateOfMap, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithKeyNotInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyInMap_ReturnsOne, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithKeyInMap_ReturnsOne(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithKeyInMap_RemovesElement, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithKeyInMap_RemovesElement(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithIteratorInMap_RemovesElement, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithIteratorInMap_RemovesElement(testCase);
    }

    PARAMETRIC_TEST(IntMap_erase_WithIteratorRangeInMap_RemovesElements, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::erase_WithIteratorRangeInMap_RemovesElements(testCase);
    }

    PARAMETRIC_TEST(IntMap_find_WithKeyNotInMap_ReturnsEndIterator, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::find_WithKeyNotInMap_ReturnsEndIterator(testCase);
    }

    PARAMETRIC_TEST(IntMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::find_WithKeyInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyNotInMap_ReturnsValidIterator, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::insert_WithKeyNotInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyNotInMap_InsertsElement, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::insert_WithKeyNotInMap_InsertsElement(testCase);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyInMap_ReturnsValidIterator, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::insert_WithKeyInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(IntMap_insert_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::insert_WithKeyInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue(testCase);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyNotInMap_InsertsElement, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::IndexOperator_WithKeyNotInMap_InsertsElement(testCase);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyInMap_ReturnsCorrespondingValue, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::IndexOperator_WithKeyInMap_ReturnsCorrespondingValue(testCase);
    }

    PARAMETRIC_TEST(IntMap_IndexOperator_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::IndexOperator_WithKeyInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(IntMap_count_WithKeyNotInMap_ReturnsZero, AllIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::count_WithKeyNotInMap_ReturnsZero(testCase);
    }

    PARAMETRIC_TEST(IntMap_count_WithKeyInMap_ReturnsOne, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::count_WithKeyInMap_ReturnsOne(testCase);
    }

    PARAMETRIC_TEST(IntMap_AssignmentOperator_BothMapsContainExpectedElements, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::AssignmentOperator_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(IntMap_CopyConstructor_BothMapsContainExpectedElements, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::CopyConstructor_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(IntMap_swap_BothMapsContainExpectedElements, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::swap_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(IntMap_clear_LeavesMapEmpty, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::clear_LeavesMapEmpty(testCase);
    }

    PARAMETRIC_TEST(IntMap_reserve_WithDoubleSize_DoesntChangeStateOfMap, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::reserve_WithDoubleSize_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(IntMap_reserve_WithZero_DoesntChangeStateOfMap, NonEmptyIntVectorMapStates, VectorMapTestCase<IntMap> testCase)
    {
        Bodies<IntMapKeys>::reserve_WithZero_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(StringMap_InitializedMap_Contains_ExpectedElements, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::InitializedMap_Contains_ExpectedElements(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyNotInMap_ReturnsZero, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithKeyNotInMap_ReturnsZero(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyNotInMap_DoesntChangeStateOfMap, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithKeyNotInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyInMap_ReturnsOne, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithKeyInMap_ReturnsOne(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithKeyInMap_RemovesElement, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithKeyInMap_RemovesElement(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithIteratorInMap_RemovesElement, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithIteratorInMap_RemovesElement(testCase);
    }

    PARAMETRIC_TEST(StringMap_erase_WithIteratorRangeInMap_RemovesElements, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::erase_WithIteratorRangeInMap_RemovesElements(testCase);
    }

    PARAMETRIC_TEST(StringMap_find_WithKeyNotInMap_ReturnsEndIterator, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::find_WithKeyNotInMap_ReturnsEndIterator(testCase);
    }

    PARAMETRIC_TEST(StringMap_find_WithKeyInMap_ReturnsValidIterator, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::find_WithKeyInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyNotInMap_ReturnsValidIterator, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::insert_WithKeyNotInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyNotInMap_InsertsElement, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::insert_WithKeyNotInMap_InsertsElement(testCase);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyInMap_ReturnsValidIterator, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::insert_WithKeyInMap_ReturnsValidIterator(testCase);
    }

    PARAMETRIC_TEST(StringMap_insert_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::insert_WithKeyInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::IndexOperator_WithKeyNotInMap_ReturnsDefaultConstructedValue(testCase);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyNotInMap_InsertsElement, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::IndexOperator_WithKeyNotInMap_InsertsElement(testCase);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyInMap_ReturnsCorrespondingValue, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::IndexOperator_WithKeyInMap_ReturnsCorrespondingValue(testCase);
    }

    PARAMETRIC_TEST(StringMap_IndexOperator_WithKeyInMap_DoesntChangeStateOfMap, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::IndexOperator_WithKeyInMap_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(StringMap_count_WithKeyNotInMap_ReturnsZero, AllStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::count_WithKeyNotInMap_ReturnsZero(testCase);
    }

    PARAMETRIC_TEST(StringMap_count_WithKeyInMap_ReturnsOne, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::count_WithKeyInMap_ReturnsOne(testCase);
    }

    PARAMETRIC_TEST(StringMap_AssignmentOperator_BothMapsContainExpectedElements, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::AssignmentOperator_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(StringMap_CopyConstructor_BothMapsContainExpectedElements, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::CopyConstructor_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(StringMap_swap_BothMapsContainExpectedElements, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::swap_BothMapsContainExpectedElements(testCase);
    }

    PARAMETRIC_TEST(StringMap_clear_LeavesMapEmpty, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::clear_LeavesMapEmpty(testCase);
    }

    PARAMETRIC_TEST(StringMap_reserve_WithDoubleSize_DoesntChangeStateOfMap, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::reserve_WithDoubleSize_DoesntChangeStateOfMap(testCase);
    }

    PARAMETRIC_TEST(StringMap_reserve_WithZero_DoesntChangeStateOfMap, NonEmptyStringVectorMapStates, VectorMapTestCase<StringMap> testCase)
    {
        Bodies<StringMapKeys>::reserve_WithZero_DoesntChangeStateOfMap(testCase);
    }
}

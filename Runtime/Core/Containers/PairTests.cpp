#include "Runtime/Core/Containers/pair.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(Pair)
{
    typedef core::pair<int, int, false> IntPair;
    typedef core::pair<int, core::string, true> IntStringPair;
    typedef core::pair<core::string, int, true> StringIntPair;
    typedef core::pair<core::string, core::string, true> StringPair;

    MemLabelIdentifier LabelOf(const core::string& text)
    {
        return text.get_memory_label().identifier;
    }

    // sp differs from p in first only, tp in second only.
    struct IntPairFixture
    {
        IntPairFixture() : p(1, 2), sp(5, 2), tp(1, 3) {}

        IntPair p;
        IntPair sp;
        IntPair tp;
    };

    struct IntStringPairFixture
    {
        IntStringPairFixture()
            : p(1, core::string("test_value"), kMemTempAlloc)
            , sp(5, core::string("test_value"), kMemTempAlloc)
            , tp(1, core::string("test_value2"), kMemTempJobAlloc)
        {
        }

        IntStringPair p;
        IntStringPair sp;
        IntStringPair tp;
    };

    TEST(IntStringPair_DefaultConstructor_ValueHasExpectedLabel)
    {
        IntStringPair pair;
        CHECK_EQUAL(kMemPair.identifier, LabelOf(pair.second));
    }

    TEST(StringIntPair_DefaultConstructor_KeyHasExpectedLabel)
    {
        StringIntPair pair;
        CHECK_EQUAL(kMemPair.identifier, LabelOf(pair.first));
    }

    TEST(StringPair_DefaultConstructor_ElementsHaveExpectedLabel)
    {
        StringPair pair;
        CHECK_EQUAL(kMemPair.identifier, LabelOf(pair.first));
        CHECK_EQUAL(kMemPair.identifier, LabelOf(pair.second));
    }

    TEST(IntStringPair_DefaultConstructor_WithLabel_ValueHasExpectedLabel)
    {
        IntStringPair tempPair(kMemTempAlloc);
        IntStringPair defaultPair(kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.second));
    }

    TEST(StringIntPair_DefaultConstructor_WithLabel_KeyHasExpectedLabel)
    {
        StringIntPair tempPair(kMemTempAlloc);
        StringIntPair defaultPair(kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.first));
    }

    TEST(StringPair_DefaultConstructor_WithLabel_ElementsHaveExpectedLabel)
    {
        StringPair tempPair(kMemTempAlloc);
        StringPair defaultPair(kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.first));
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.second));
    }

    TEST(IntPair_ArgumentConstructor_WithoutLabel_ElementsHaveExpectedValues)
    {
        IntPair pair(5, 10);
        CHECK_EQUAL(5, pair.first);
        CHECK_EQUAL(10, pair.second);
    }

    TEST(IntStringPair_ArgumentConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        IntStringPair pair(1, core::string("test_value"), kMemTempAlloc);
        CHECK_EQUAL(1, pair.first);
        CHECK_EQUAL("test_value", pair.second);
    }

    TEST(StringIntPair_ArgumentConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        StringIntPair pair(core::string("test_key"), 1, kMemTempAlloc);
        CHECK_EQUAL("test_key", pair.first);
        CHECK_EQUAL(1, pair.second);
    }

    TEST(StringPair_ArgumentConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        StringPair pair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        CHECK_EQUAL("test_key", pair.first);
        CHECK_EQUAL("test_value", pair.second);
    }

    // The strings are made under kMemString; the pair's members must not be.
    TEST(IntStringPair_ArgumentConstructor_WithLabel_ValueHasExpectedLabel)
    {
        IntStringPair tempPair(1, core::string("test_value"), kMemTempAlloc);
        IntStringPair defaultPair(2, core::string("test_value"), kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.second));
    }

    TEST(StringIntPair_ArgumentConstructor_WithLabel_KeyHasExpectedLabel)
    {
        StringIntPair tempPair(core::string("test_key"), 1, kMemTempAlloc);
        StringIntPair defaultPair(core::string("test_key"), 1, kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.first));
    }

    TEST(StringPair_ArgumentConstructor_WithLabel_ElementsHaveExpectedLabel)
    {
        StringPair tempPair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        StringPair defaultPair(core::string("test_key"), core::string("test_value"), kMemDefault);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.first));
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.second));
    }

    TEST(StringPair_swap_FirstAndSecondValuesRetainTheirOriginalLabel)
    {
        StringPair tempPair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        StringPair defaultPair(core::string("test_key2"), core::string("test_value2"), kMemDefault);
        swap(tempPair, defaultPair);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.first));
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempPair.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultPair.second));
    }

    TEST(StringPair_swap_FirstAndSecondValuesAreSwapped)
    {
        const StringPair a(core::string("test_key"), core::string("test_value"), kMemDefault);
        const StringPair b(core::string("test_key2"), core::string("test_value2"), kMemDefault);
        StringPair aCopy(a);
        StringPair bCopy(b);
        swap(aCopy, bCopy);
        CHECK_EQUAL(b, aCopy);
        CHECK_EQUAL(a, bCopy);
    }

    TEST(IntPair_CopyConstructor_ElementsHaveExpectedValues)
    {
        const IntPair pair(5, 10);
        const IntPair copy(pair);
        CHECK_EQUAL(5, copy.first);
        CHECK_EQUAL(10, copy.second);
    }

    TEST(IntStringPair_CopyConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        const IntStringPair pair(5, core::string("test_value"), kMemTempAlloc);
        const IntStringPair copy(pair);
        CHECK_EQUAL(5, copy.first);
        CHECK_EQUAL("test_value", copy.second);
    }

    TEST(StringIntPair_CopyConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        const StringIntPair pair(core::string("test_key"), 10, kMemTempAlloc);
        const StringIntPair copy(pair);
        CHECK_EQUAL("test_key", copy.first);
        CHECK_EQUAL(10, copy.second);
    }

    TEST(StringPair_CopyConstructor_WithLabel_ElementsHaveExpectedValues)
    {
        const StringPair pair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        const StringPair copy(pair);
        CHECK_EQUAL("test_key", copy.first);
        CHECK_EQUAL("test_value", copy.second);
    }

    TEST(IntStringPair_CopyConstructor_WithLabel_ElementsHaveExpectedLabel)
    {
        const IntStringPair tempPair(1, core::string("test_value"), kMemTempAlloc);
        const IntStringPair tempCopy(tempPair);
        const IntStringPair defaultPair(2, core::string("test_value"), kMemDefault);
        const IntStringPair defaultCopy(defaultPair);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.second));
    }

    TEST(StringIntPair_CopyConstructor_WithLabel_ElementsHaveExpectedLabel)
    {
        const StringIntPair tempPair(core::string("test_key"), 1, kMemTempAlloc);
        const StringIntPair tempCopy(tempPair);
        const StringIntPair defaultPair(core::string("test_key"), 2, kMemDefault);
        const StringIntPair defaultCopy(defaultPair);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.first));
    }

    TEST(StringPair_CopyConstructor_WithLabel_ElementsHaveExpectedLabel)
    {
        const StringPair tempPair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        const StringPair tempCopy(tempPair);
        const StringPair defaultPair(core::string("test_key"), core::string("test_value"), kMemDefault);
        const StringPair defaultCopy(defaultPair);
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.first));
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.second));
    }

    TEST(IntStringPair_AssignmentOperator_CopyConstructsWithExpectedLabel)
    {
        const IntStringPair tempPair(1, core::string("test_value"), kMemTempAlloc);
        const IntStringPair tempCopy = tempPair;
        const IntStringPair defaultPair(2, core::string("test_value"), kMemDefault);
        const IntStringPair defaultCopy = defaultPair;
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.second));
    }

    TEST(StringIntPair_AssignmentOperator_CopyConstructsWithExpectedLabel)
    {
        const StringIntPair tempPair(core::string("test_key"), 1, kMemTempAlloc);
        const StringIntPair tempCopy = tempPair;
        const StringIntPair defaultPair(core::string("test_key"), 2, kMemDefault);
        const StringIntPair defaultCopy = defaultPair;
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.first));
    }

    TEST(StringPair_AssignmentOperator_CopyConstructsWithExpectedLabel)
    {
        const StringPair tempPair(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        const StringPair tempCopy = tempPair;
        const StringPair defaultPair(core::string("test_key"), core::string("test_value"), kMemDefault);
        const StringPair defaultCopy = defaultPair;
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.first));
        CHECK_EQUAL(kMemTempAlloc.identifier, LabelOf(tempCopy.second));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.first));
        CHECK_EQUAL(kMemDefault.identifier, LabelOf(defaultCopy.second));
    }

    TEST(IntStringPair_AssignmentOperator_PropagatesLabel)
    {
        const IntStringPair source(1, core::string("test_value"), kMemTempAlloc);
        IntStringPair target(kMemHashMap);
        target = source;
        CHECK_EQUAL(kMemHashMap.identifier, LabelOf(target.second));
    }

    TEST(StringIntPair_AssignmentOperator_PropagatesLabel)
    {
        const StringIntPair source(core::string("test_key"), 1, kMemTempAlloc);
        StringIntPair target(kMemHashMap);
        target = source;
        CHECK_EQUAL(kMemHashMap.identifier, LabelOf(target.first));
    }

    TEST(StringPair_AssignmentOperator_PropagatesLabel)
    {
        const StringPair source(core::string("test_key"), core::string("test_value"), kMemTempAlloc);
        StringPair target(kMemHashMap);
        target = source;
        CHECK_EQUAL(kMemHashMap.identifier, LabelOf(target.first));
        CHECK_EQUAL(kMemHashMap.identifier, LabelOf(target.second));
    }

    // The comparison tests, one row per test: registered once on the
    // int-and-string pairs, then once on the int pairs.
#define PAIR_COMPARISON_TESTS(DEFINE_TEST)                                                                           \
    DEFINE_TEST(EqualityOperator_ReturnsTrueForEqualPairs, sp = p; CHECK(p == sp);)                                 \
    DEFINE_TEST(EqualityOperator_ReturnsFalseForNonEqualPairs, CHECK(!(p == sp)); CHECK(!(sp == tp)); CHECK(!(p == tp));) \
    DEFINE_TEST(InEqualityOperator_ReturnsTrueForNonEqualPairs, CHECK(p != sp); CHECK(sp != tp); CHECK(p != tp);)    \
    DEFINE_TEST(InEqualityOperator_ReturnsFalseForEqualPairs, sp = p; CHECK(!(p != sp));)                           \
    DEFINE_TEST(GreateThanOperator_ReturnsTrueForLhsGreaterThanRhs, CHECK(sp > p);)                                  \
    DEFINE_TEST(GreaterThanOperator_ReturnsFalseForRhsGreaterThanLhs, CHECK(!(p > sp));)                             \
    DEFINE_TEST(GreaterThanOperator_ReturnsFalseForRhsEqualLhs, sp = p; CHECK(!(p > sp));)                           \
    DEFINE_TEST(LessThanOperator_ReturnsTrueForLhsLessThanRhs, CHECK(p < sp);)                                       \
    DEFINE_TEST(LessThanOperator_ReturnsFalseForRhsLessThanLhs, CHECK(!(sp < p));)                                   \
    DEFINE_TEST(LessThanOperator_ReturnsFalseForRhsEqualLhs, sp = p; CHECK(!(sp < p));)                              \
    DEFINE_TEST(GreaterOrEqualThanOperator_ReturnsTrueForEqualPairs, sp = p; CHECK(sp >= p);)                       \
    DEFINE_TEST(GreaterOrEqualThanOperator_ReturnsTrueForLhsGreaterThanRhs, CHECK(sp >= p);)                         \
    DEFINE_TEST(GreaterOrEqualThanOperator_ReturnsFalseForRhsGreaterThanLhs, CHECK(!(p >= sp));)                     \
    DEFINE_TEST(LessOrEqualThanOperator_ReturnsTrueForEqualPairs, sp = p; CHECK(sp <= p);)                          \
    DEFINE_TEST(LessOrEqualThanOperator_ReturnsTrueForLhsLessThanRhs, CHECK(p <= sp);)                               \
    DEFINE_TEST(LessOrEqualThanOperator_ReturnsFalseForRhsLessThanLhs, CHECK(!(sp <= p));)                           \
    DEFINE_TEST(WithEqualKey_GreaterThanOperator_ReturnsFalseForRhsGreaterThanLhs, CHECK(!(p > tp));)                \
    DEFINE_TEST(WithEqualKey_LessThanOperator_ReturnsTrueForLhsLessThanRhs, CHECK(p < tp);)                          \
    DEFINE_TEST(WithEqualKey_LessThanOperator_ReturnsFalseForRhsLessThanLhs, CHECK(!(tp < p));)                      \
    DEFINE_TEST(WithEqualKey_GreaterOrEqualThanOperator_ReturnsTrueForLhsGreaterThanRhs, CHECK(tp >= p);)            \
    DEFINE_TEST(WithEqualKey_GreaterOrEqualThanOperator_ReturnsFalseForRhsGreaterThanLhs, CHECK(!(p >= tp));)        \
    DEFINE_TEST(WithEqualKey_LessOrEqualThanOperator_ReturnsTrueForLhsLessThanRhs, CHECK(p <= tp);)                  \
    DEFINE_TEST(WithEqualKey_LessOrEqualThanOperator_ReturnsFalseForRhsLessThanLhs, CHECK(!(tp <= p));)

#define INT_STRING_PAIR_COMPARISON_TEST(Suffix, ...) TEST_FIXTURE(IntStringPairFixture, IntStringPair_##Suffix) { __VA_ARGS__ }
#define INT_PAIR_COMPARISON_TEST(Suffix, ...) TEST_FIXTURE(IntPairFixture, IntPair_##Suffix) { __VA_ARGS__ }

    PAIR_COMPARISON_TESTS(INT_STRING_PAIR_COMPARISON_TEST)
    PAIR_COMPARISON_TESTS(INT_PAIR_COMPARISON_TEST)

#undef INT_PAIR_COMPARISON_TEST
#undef INT_STRING_PAIR_COMPARISON_TEST
#undef PAIR_COMPARISON_TESTS
}

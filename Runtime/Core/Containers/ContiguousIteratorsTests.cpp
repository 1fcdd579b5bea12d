#include "Runtime/Core/Containers/ContiguousIterators.h"

#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(contiguous_iterator)
{
    struct Element
    {
        int value;
    };

    // Read by every test, written by none; constant-initialised, so it is in
    // place before the tests register.
    Element testArray[4] = { { 0 }, { 1 }, { 2 }, { 3 } };

    TEMPLATED_TEST(DefaultConstructor, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it;
        CHECK(it.operator->() == nullptr);
    }

    TEMPLATED_TEST(ConstructorWithValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[2]);
        CHECK(it.operator->() == &testArray[2]);
    }

    TEST(const_contiguous_iterator_ConstructorWithIterator)
    {
        core::contiguous_iterator<Element> it(&testArray[1]);
        core::const_contiguous_iterator<Element> constIt(it);
        CHECK(constIt.operator->() == &testArray[1]);
    }

    TEMPLATED_TEST(IncrementPostfixOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[0]);
        T before = it++;
        CHECK(before == T(&testArray[0]));
        CHECK_EQUAL(0, (*before).value);
        CHECK(it == T(&testArray[1]));
        CHECK_EQUAL(1, (*it).value);
        CHECK_EQUAL(1, (*it++).value);
    }

    TEMPLATED_TEST(IncrementPrefixOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[0]);
        T& advanced = ++it;
        CHECK(&advanced == &it);
        CHECK(it == T(&testArray[1]));
        CHECK_EQUAL(1, (*it).value);
        CHECK_EQUAL(2, (*++it).value);
    }

    TEMPLATED_TEST(DecrementPostfixOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[3]);
        T before = it--;
        CHECK(before == T(&testArray[3]));
        CHECK_EQUAL(3, (*before).value);
        CHECK(it == T(&testArray[2]));
        CHECK_EQUAL(2, (*it).value);
        CHECK_EQUAL(2, (*it--).value);
    }

    TEMPLATED_TEST(DecrementPrefixOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[3]);
        T& moved = --it;
        CHECK(&moved == &it);
        CHECK(it == T(&testArray[2]));
        CHECK_EQUAL(2, (*it).value);
        CHECK_EQUAL(1, (*--it).value);
    }

    TEMPLATED_TEST(IndirectionOperatorReturnCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        CHECK(&*T(&testArray[0]) == &testArray[0]);
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(i, (*T(&testArray[i])).value);
    }

    TEMPLATED_TEST(AccessOperatorReturnCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(i, T(&testArray[i])->value);
    }

    TEMPLATED_TEST(AdditionAssignmentOperatorReturnsCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[0]);
        it += 2;
        CHECK_EQUAL(2, it->value);
        it += 1;
        CHECK_EQUAL(3, it->value);
    }

    TEMPLATED_TEST(SubtractionAssignmentReturnsCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        T it(&testArray[3]);
        it -= 2;
        CHECK_EQUAL(1, it->value);
        it -= 1;
        CHECK_EQUAL(0, it->value);
    }

    TEMPLATED_TEST(AdditionOperatorReturnsCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T it(&testArray[0]);
        CHECK_EQUAL(1, (it + 1)->value);
        CHECK_EQUAL(3, (it + 3)->value);
        CHECK_EQUAL(2, (2 + it)->value);
        CHECK(it + 4 == T(&testArray[0] + 4));
    }

    TEMPLATED_TEST(SubtractionOperatorReturnsCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T it(&testArray[3]);
        CHECK_EQUAL(1, (it - 2)->value);
        CHECK(it - 3 == T(&testArray[0]));
    }

    TEMPLATED_TEST(SubscriptOperatorReturnsCorrectValue, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T it(&testArray[0]);
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(i, it[i].value);
    }

    TEMPLATED_TEST(EqualOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(first == first);
        CHECK(second == otherSecond);
        CHECK(otherSecond == second);
        CHECK(last == T(&testArray[3]));
        CHECK(T() == T());
        CHECK(!(first == second));
        CHECK(!(second == first));
        CHECK(!(first == last));
    }

    TEMPLATED_TEST(NotEqualOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(first != second);
        CHECK(second != first);
        CHECK(first != last);
        CHECK(last != second);
        CHECK(T() != first);
        CHECK(!(first != first));
        CHECK(!(second != otherSecond));
        CHECK(!(T() != T()));
    }

    TEMPLATED_TEST(LessOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(first < second);
        CHECK(first < last);
        CHECK(second < last);
        CHECK(first + 2 < last);
        CHECK(!(second < first));
        CHECK(!(last < first));
        CHECK(!(second < otherSecond));
        CHECK(!(first < first));
    }

    TEMPLATED_TEST(GreaterOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(second > first);
        CHECK(last > first);
        CHECK(last > second);
        CHECK(last > first + 2);
        CHECK(!(first > second));
        CHECK(!(first > last));
        CHECK(!(second > otherSecond));
        CHECK(!(last > last));
    }

    TEMPLATED_TEST(LessEqualOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(first <= second);
        CHECK(first <= last);
        CHECK(second <= otherSecond);
        CHECK(first <= first);
        CHECK(last <= last);
        CHECK(!(second <= first));
        CHECK(!(last <= first));
        CHECK(!(last <= second));
    }

    TEMPLATED_TEST(GreaterEqualOperator, core::contiguous_iterator<Element>, core::const_contiguous_iterator<Element>)
    {
        const T first(&testArray[0]);
        const T second(&testArray[1]);
        const T otherSecond(&testArray[1]);
        const T last(&testArray[3]);
        CHECK(second >= first);
        CHECK(last >= first);
        CHECK(second >= otherSecond);
        CHECK(first >= first);
        CHECK(last >= last);
        CHECK(!(first >= second));
        CHECK(!(first >= last));
        CHECK(!(second >= last));
    }

    TEST(contiguous_iterator_IndirectionOperatorAllowToModifyValue)
    {
        Element elements[4] = { { 0 }, { 0 }, { 0 }, { 0 } };
        for (int i = 0; i < 4; ++i)
            (*core::contiguous_iterator<Element>(&elements[i])).value = 3 - i;
        CHECK_EQUAL(3, elements[0].value);
        CHECK_EQUAL(2, elements[1].value);
        CHECK_EQUAL(1, elements[2].value);
        CHECK_EQUAL(0, elements[3].value);
    }

    TEST(contiguous_iterator_AccessOperatorAllowToModifyValue)
    {
        Element elements[4] = { { 0 }, { 0 }, { 0 }, { 0 } };
        for (int i = 0; i < 4; ++i)
            core::contiguous_iterator<Element>(&elements[i])->value = 3 - i;
        CHECK_EQUAL(3, elements[0].value);
        CHECK_EQUAL(2, elements[1].value);
        CHECK_EQUAL(1, elements[2].value);
        CHECK_EQUAL(0, elements[3].value);
    }

    TEST(contiguous_iterator_SubscriptOperatorAllowToModifyValue)
    {
        Element elements[4] = { { 0 }, { 0 }, { 0 }, { 0 } };
        const core::contiguous_iterator<Element> it(&elements[0]);
        for (int i = 0; i < 4; ++i)
            it[i].value = 3 - i;
        CHECK_EQUAL(3, elements[0].value);
        CHECK_EQUAL(2, elements[1].value);
        CHECK_EQUAL(1, elements[2].value);
        CHECK_EQUAL(0, elements[3].value);
    }
}

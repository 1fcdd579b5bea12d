#include "Runtime/Core/Containers/order_preserving_vector_set_hashed.h"

#include "Runtime/Core/Containers/OrderPreservingSetTestBodies.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(OrderPreservingVectorSetHashed)
{
    namespace Bodies = OrderPreservingSetTestBodies;

    template<typename T, size_t Align>
    using Set = core::order_preserving_vector_set_hashed<T, Align>;

    static const char* const stringKeys[] = { "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth" };

    TEST(DefaultConstructor_ConstructsWithZeroSize)
    {
        Bodies::DefaultConstructor_ConstructsWithZeroSize<Set>();
    }

    TEST(DefaultConstructor_ConstructsWithZeroCapacity)
    {
        Bodies::DefaultConstructor_ConstructsWithZeroCapacity<Set>();
    }

    TEST(DefaultConstructor_ConstructsWithDefaultLabel)
    {
        Bodies::DefaultConstructor_ConstructsWithDefaultLabel<Set>();
    }

    TEST(DefaultConstructorWithLabel_ConstructsWithZeroCapacity)
    {
        Bodies::DefaultConstructorWithLabel_ConstructsWithZeroCapacity<Set>();
    }

    TEST(DefaultConstructorWithLabel_ConstructsWithZeroSize)
    {
        Bodies::DefaultConstructorWithLabel_ConstructsWithZeroSize<Set>();
    }

    TEST(DefaultConstructorWithLabel_ConstructsWithExpectedLabel)
    {
        Bodies::DefaultConstructorWithLabel_ConstructsWithExpectedLabel<Set>();
    }

    TEST(DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroSize)
    {
        Bodies::DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroSize<Set>();
    }

    TEST(DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroCapacity)
    {
        Bodies::DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroCapacity<Set>();
    }

    TEST(DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedCapacity)
    {
        Bodies::DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedCapacity<Set>();
    }

    TEST(DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedLabel)
    {
        Bodies::DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedLabel<Set>();
    }

    TEST(CopyConstructor_ConstructsWithExpectedSizeForEmptySet)
    {
        Bodies::CopyConstructor_ConstructsWithExpectedSizeForEmptySet<Set>();
    }

    TEST(CopyConstructor_ConstructsWithExpectedSizeForNonEmptySet)
    {
        Bodies::CopyConstructor_ConstructsWithExpectedSizeForNonEmptySet<Set>();
    }

    TEST(CopyConstructor_ConstructsWithWithSameInsertionOrder)
    {
        Bodies::CopyConstructor_ConstructsWithWithSameInsertionOrder<Set>();
    }

    TEST(CopyConstructor_ConstructsWithExpectedCapacityForNonEmptySet)
    {
        Bodies::CopyConstructor_ConstructsWithExpectedCapacityForNonEmptySet<Set>();
    }

    TEST(CopyConstructor_ConstructsWithExpectedCapacityForEmptySet)
    {
        Bodies::CopyConstructor_ConstructsWithExpectedCapacityForEmptySet<Set>();
    }

    TEST(CopyConstructor_ConstructsWithExpectedLabel)
    {
        Bodies::CopyConstructor_ConstructsWithExpectedLabel<Set>();
    }

    TEST(CopyConstructorWithLabel_ConstructsWithExpectedLabel)
    {
        Bodies::CopyConstructorWithLabel_ConstructsWithExpectedLabel<Set>();
    }

    TEST(CopyConstructorWithLabel_SetElementsHaveExpectedLabel)
    {
        Bodies::CopyConstructorWithLabel_SetElementsHaveExpectedLabel<Set>(stringKeys);
    }

    TEST(insert_IncreasesSize)
    {
        Bodies::insert_IncreasesSize<Set>();
    }

    TEST(insert_CausesGrowForSetWithZeroCapacity)
    {
        Bodies::insert_CausesGrowForSetWithZeroCapacity<Set>();
    }

    TEST(insert_CausesGrowForSetWithEqualSizeAndCapacity)
    {
        Bodies::insert_CausesGrowForSetWithEqualSizeAndCapacity<Set>();
    }

    TEST(insert_SetContainsExpectedElement)
    {
        Bodies::insert_SetContainsExpectedElement<Set>();
    }

    TEST(insert_DoesNotGrowForSetWithNonZeroCapacity)
    {
        Bodies::insert_DoesNotGrowForSetWithNonZeroCapacity<Set>();
    }

    TEST(find_ExistsNotExists)
    {
        const Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0 });
        CHECK(set.exists(0));
        CHECK(!set.does_not_exist(0));
        CHECK(!set.exists(1));
        CHECK(set.does_not_exist(1));
    }

    TEST(insert_PreservesInsertionOrder)
    {
        Bodies::insert_PreservesInsertionOrder<Set>(stringKeys);
    }

    TEST(erase_ReturnsEndIteratorForEmptySet)
    {
        Bodies::erase_ReturnsEndIteratorForEmptySet<Set>();
    }

    TEST(erase_ReturnsEndIteratorForSetWithWithoutDesiredElement)
    {
        Bodies::erase_ReturnsEndIteratorForSetWithWithoutDesiredElement<Set>();
    }

    TEST(erase_ReturnsEndIterator)
    {
        Bodies::erase_ReturnsEndIterator<Set>();
    }

    TEST(erase_ReturnsIteratorToNextElement)
    {
        Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0, 1, 2 });
        Set<int, 0>::iterator it = set.erase(1);
        CHECK(it != set.end());
        if (it != set.end())
            CHECK_EQUAL(*it, 2);
    }

    TEST(erase_PreservesInsertionOrder)
    {
        Bodies::erase_PreservesInsertionOrder<Set>();
    }

    TEST(erase_WithRange_ReturnsEndIterator)
    {
        Bodies::erase_WithRange_ReturnsEndIterator<Set>();
    }

    TEST(erase_WithRange_ReturnsIteratorToNextElement)
    {
        Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0, 1, 2, 3, 4 });
        Set<int, 0>::iterator it = set.erase(set.begin() + 1, set.begin() + 3);
        CHECK(it != set.end());
        if (it != set.end())
            CHECK_EQUAL(*it, 3);
    }

    TEST(erase_WithRange_PreservesInsertionOrder)
    {
        Bodies::erase_WithRange_PreservesInsertionOrder<Set>();
    }

    TEST(erase_WithRange_ReturnsEndIteratorForRangeCoveringAllElementsInTheSet)
    {
        Bodies::erase_WithRange_ReturnsEndIteratorForRangeCoveringAllElementsInTheSet<Set>();
    }

    TEST(EqualsOperator_ReturnsTrueForIdenticalSets)
    {
        Bodies::EqualsOperator_ReturnsTrueForIdenticalSets<Set>();
    }

    TEST(EqualsOperator_ReturnsFalseForNonIdenticalSets)
    {
        Bodies::EqualsOperator_ReturnsFalseForNonIdenticalSets<Set>();
    }

    TEST(NotEqualOperator_ReturnsTrueForNonIdenticalSets)
    {
        Bodies::NotEqualOperator_ReturnsTrueForNonIdenticalSets<Set>();
    }

    TEST(NotEqualOperator_ReturnsFalseForIdenticalSets)
    {
        Bodies::NotEqualOperator_ReturnsFalseForIdenticalSets<Set>();
    }

    TEST(AssignmentOperator_SetsAreIdentical)
    {
        Bodies::AssignmentOperator_SetsAreIdentical<Set>(stringKeys);
    }

    TEST(AssignmentOperator_SetHasExpectedLabel)
    {
        Bodies::AssignmentOperator_SetHasExpectedLabel<Set>(stringKeys);
    }

    TEST(AssignmentOperator_SetElementsHaveExpectedLabel)
    {
        Bodies::AssignmentOperator_SetElementsHaveExpectedLabel<Set>(stringKeys);
    }

    TEST(AssignmentOperator_SetElementsRetainOriginalInsertionOrder)
    {
        Bodies::AssignmentOperator_SetElementsRetainOriginalInsertionOrder<Set>(stringKeys);
    }

    TEST(AssignmentOperator_OriginallyNonEmptySetHasExpectedElements)
    {
        Bodies::AssignmentOperator_OriginallyNonEmptySetHasExpectedElements<Set>(stringKeys);
    }

    TEST(AssignmentOperator_CopyAssignedSetHasExpectedLabel)
    {
        Bodies::AssignmentOperator_CopyAssignedSetHasExpectedLabel<Set>(stringKeys);
    }

    TEST(AssignmentOperator_CopyAssignedSetsElementsHaveExpectedLabel)
    {
        Bodies::AssignmentOperator_CopyAssignedSetsElementsHaveExpectedLabel<Set>(stringKeys);
    }

    TEST(AssignmentOperator_CopyAssignedSetElementsRetainOriginalInsertionOrder)
    {
        Bodies::AssignmentOperator_CopyAssignedSetElementsRetainOriginalInsertionOrder<Set>(stringKeys);
    }
}

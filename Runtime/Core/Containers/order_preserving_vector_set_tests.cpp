#include "Runtime/Core/Containers/order_preserving_vector_set.h"

#include "Runtime/Core/Containers/OrderPreservingSetTestBodies.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(OrderPreservingVectorSet)
{
    namespace Bodies = OrderPreservingSetTestBodies;

    template<typename T, size_t Align>
    using Set = core::order_preserving_vector_set<T, Align>;

    const char* stringKeys[] = { "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth" };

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

    TEST(insert_PropagatesMemoryLabel)
    {
        Set<core::string, 0> set(kMemTempAlloc);
        const core::string value("testing", kMemDefault);
        Set<core::string, 0>::iterator inserted = set.insert(value).first;
        CHECK_NOT_EQUAL(value.get_memory_label().identifier, inserted->get_memory_label().identifier);
        CHECK_EQUAL(set.get_memory_label().identifier, inserted->get_memory_label().identifier);
    }

    TEST(find_ReturnsEndIteratorWhenElementIsNotPresent)
    {
        const Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0 });
        CHECK_EQUAL(set.end(), set.find(1));
    }

    TEST(find_ReturnsIteratorElement)
    {
        const Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0, 1 });
        Set<int, 0>::const_iterator found = set.find(1);
        CHECK(found != set.end());
        if (found != set.end())
            CHECK_EQUAL(1, *found);
    }

    TEST(insert_ReturnsTrueForAddedElement)
    {
        Set<int, 0> set(kMemTempAlloc);
        const Set<int, 0>::insert_result result = set.insert(0);
        CHECK(result.second);
    }

    TEST(insert_ReturnsFalseForExistingElement)
    {
        Set<int, 0> set = Bodies::MakeIntSet<Set>({ 0 });
        CHECK(!set.insert(0).second);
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
        CHECK_EQUAL(set.find(2), it);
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
        CHECK_EQUAL(set.find(3), it);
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

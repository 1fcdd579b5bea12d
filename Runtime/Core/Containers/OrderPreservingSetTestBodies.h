#pragma once
// Test-only: the bodies that the OrderPreservingVectorSet and
// OrderPreservingVectorSetHashed suites share, written once over the set
// template. Every set is made under kMemTempAlloc unless a body says else.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/ContainerTestChecks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <initializer_list>

namespace OrderPreservingSetTestBodies
{
    using ContainerTestChecks::CheckElementsInStep;

    const size_t kKeyCount = 12;

    template<template<typename, size_t> class Set>
    Set<int, 0> MakeIntSet(std::initializer_list<int> values, const MemLabelId& label = kMemTempAlloc, size_t capacity = 0)
    {
        Set<int, 0> set(label, capacity);
        for (int value : values)
            set.insert(value);
        return set;
    }

    // Each key goes in as a temporary string under kMemString.
    template<typename StringSet>
    void InsertKeys(StringSet& set, const char* const* keys, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            set.insert(core::string(keys[i]));
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructor_ConstructsWithZeroSize()
    {
        Set<int, 0> set;
        CHECK_EQUAL(0, set.size());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructor_ConstructsWithZeroCapacity()
    {
        Set<int, 0> set;
        CHECK_EQUAL(0, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructor_ConstructsWithDefaultLabel()
    {
        Set<int, 0> set;
        CHECK_EQUAL(kMemDynamicArray.identifier, set.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabel_ConstructsWithZeroCapacity()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(0, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabel_ConstructsWithZeroSize()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(0, set.size());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabel_ConstructsWithExpectedLabel()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroSize()
    {
        Set<int, 0> set(kMemTempAlloc, 3);
        CHECK_EQUAL(0, set.size());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabelAndCapacity_ConstructsWithZeroCapacity()
    {
        Set<int, 0> set(kMemTempAlloc, 0);
        CHECK_EQUAL(0, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedCapacity()
    {
        Set<int, 0> set(kMemTempAlloc, 3);
        CHECK_EQUAL(3, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void DefaultConstructorWithLabelAndCapacity_ConstructsWithExpectedLabel()
    {
        Set<int, 0> set(kMemTempAlloc, 3);
        CHECK_EQUAL(kMemTempAlloc.identifier, set.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithExpectedSizeForEmptySet()
    {
        Set<int, 0> setA(kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CHECK_EQUAL(setA.size(), setB.size());
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithExpectedSizeForNonEmptySet()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1 }, kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CHECK_EQUAL(setA.size(), setB.size());
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithWithSameInsertionOrder()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1 }, kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CheckElementsInStep(setA, setB, setB.size());
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithExpectedCapacityForNonEmptySet()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1 }, kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CHECK_EQUAL(setA.size(), setB.capacity());
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithExpectedCapacityForEmptySet()
    {
        Set<int, 0> setA(kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CHECK_EQUAL(0, setB.capacity());
    }

    template<template<typename, size_t> class Set>
    void CopyConstructor_ConstructsWithExpectedLabel()
    {
        Set<int, 0> setA(kMemTempAlloc, 3);
        Set<int, 0> setB(setA);
        CHECK_EQUAL(setA.get_memory_label().identifier, setB.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void CopyConstructorWithLabel_ConstructsWithExpectedLabel()
    {
        Set<int, 0> setA(kMemDefault, 3);
        Set<int, 0> setB(setA, kMemTempAlloc);
        CHECK_EQUAL(kMemTempAlloc.identifier, setB.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void CopyConstructorWithLabel_SetElementsHaveExpectedLabel(const char* const* keys)
    {
        Set<core::string, 0> setA(kMemDefault, 3);
        InsertKeys(setA, keys, 2);
        Set<core::string, 0> setB(setA, kMemTempAlloc);
        for (const core::string& element : setB)
            CHECK_EQUAL(kMemTempAlloc.identifier, element.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void insert_IncreasesSize()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(0, set.size());
        set.insert(0);
        CHECK_EQUAL(1, set.size());
    }

    template<template<typename, size_t> class Set>
    void insert_CausesGrowForSetWithZeroCapacity()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(0, set.capacity());
        set.insert(0);
        CHECK_EQUAL(1, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void insert_CausesGrowForSetWithEqualSizeAndCapacity()
    {
        Set<int, 0> set(kMemTempAlloc, 3);
        for (int value = 0; value < 3; ++value)
            set.insert(value);
        CHECK_EQUAL(3, set.capacity());
        CHECK_EQUAL(set.size(), set.capacity());
        set.insert(-1);
        CHECK_EQUAL(6, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void insert_SetContainsExpectedElement()
    {
        const Set<int, 0> set = MakeIntSet<Set>({ 0, 1 });
        CHECK_EQUAL(2, set.size());
        if (set.size() >= 2)
        {
            CHECK_EQUAL(0, set.begin()[0]);
            CHECK_EQUAL(1, set.begin()[1]);
        }
    }

    template<template<typename, size_t> class Set>
    void insert_DoesNotGrowForSetWithNonZeroCapacity()
    {
        Set<int, 0> set(kMemTempAlloc, 1);
        CHECK_EQUAL(1, set.capacity());
        set.insert(0);
        CHECK_EQUAL(1, set.capacity());
    }

    template<template<typename, size_t> class Set>
    void insert_PreservesInsertionOrder(const char* const* keys)
    {
        Set<core::string, 0> set(kMemTempAlloc);
        InsertKeys(set, keys, kKeyCount);
        for (size_t i = 0; i < set.size() && i < kKeyCount; ++i)
            CHECK_EQUAL(keys[i], set.begin()[i]);
    }

    template<template<typename, size_t> class Set>
    void erase_ReturnsEndIteratorForEmptySet()
    {
        Set<int, 0> set(kMemTempAlloc);
        CHECK_EQUAL(set.end(), set.erase(0));
    }

    template<template<typename, size_t> class Set>
    void erase_ReturnsEndIteratorForSetWithWithoutDesiredElement()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1 });
        CHECK_EQUAL(set.end(), set.erase(2));
    }

    template<template<typename, size_t> class Set>
    void erase_ReturnsEndIterator()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1 });
        typename Set<int, 0>::iterator it = set.erase(1);
        CHECK_EQUAL(set.end(), it);
    }

    template<template<typename, size_t> class Set>
    void erase_PreservesInsertionOrder()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1, 2 });
        const Set<int, 0> expected = MakeIntSet<Set>({ 0, 2 });
        set.erase(1);
        CheckElementsInStep(expected, set, expected.size());
    }

    template<template<typename, size_t> class Set>
    void erase_WithRange_ReturnsEndIterator()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1, 2 });
        typename Set<int, 0>::iterator it = set.erase(set.begin() + 1, set.end());
        CHECK_EQUAL(set.end(), it);
    }

    template<template<typename, size_t> class Set>
    void erase_WithRange_PreservesInsertionOrder()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1, 2, 3, 4 });
        const Set<int, 0> expected = MakeIntSet<Set>({ 0, 3, 4 });
        set.erase(set.begin() + 1, set.begin() + 3);
        CheckElementsInStep(expected, set, expected.size());
    }

    template<template<typename, size_t> class Set>
    void erase_WithRange_ReturnsEndIteratorForRangeCoveringAllElementsInTheSet()
    {
        Set<int, 0> set = MakeIntSet<Set>({ 0, 1, 2 });
        typename Set<int, 0>::iterator it = set.erase(set.begin(), set.end());
        CHECK_EQUAL(set.end(), it);
    }

    template<template<typename, size_t> class Set>
    void EqualsOperator_ReturnsTrueForIdenticalSets()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1 });
        const Set<int, 0> setB = MakeIntSet<Set>({ 0, 1 });
        CHECK(setA == setB);
    }

    template<template<typename, size_t> class Set>
    void EqualsOperator_ReturnsFalseForNonIdenticalSets()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1, 3 });
        const Set<int, 0> setB = MakeIntSet<Set>({ 0, 2, 3 });
        CHECK(!(setA == setB));
    }

    template<template<typename, size_t> class Set>
    void NotEqualOperator_ReturnsTrueForNonIdenticalSets()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 1, 3 });
        const Set<int, 0> setB = MakeIntSet<Set>({ 0, 2, 3 });
        CHECK(setA != setB);
    }

    template<template<typename, size_t> class Set>
    void NotEqualOperator_ReturnsFalseForIdenticalSets()
    {
        const Set<int, 0> setA = MakeIntSet<Set>({ 0, 3 });
        const Set<int, 0> setB = MakeIntSet<Set>({ 0, 3 });
        CHECK(!(setA != setB));
    }

    // The source of the assignment tests: the first keyCount keys under kMemDefault.
    template<template<typename, size_t> class Set>
    Set<core::string, 0> MakeAssignmentSource(const char* const* keys, size_t keyCount)
    {
        Set<core::string, 0> setA(kMemDefault);
        InsertKeys(setA, keys, keyCount);
        return setA;
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_SetsAreIdentical(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, 2);
        Set<core::string, 0> setB(kMemTempAlloc);
        setB = setA;
        CHECK(setA == setB);
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_SetHasExpectedLabel(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, 2);
        Set<core::string, 0> setB(kMemTempAlloc);
        setB = setA;
        CHECK_EQUAL(kMemTempAlloc.identifier, setB.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_SetElementsHaveExpectedLabel(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, 2);
        Set<core::string, 0> setB(kMemTempAlloc);
        setB = setA;
        for (const core::string& element : setB)
            CHECK_EQUAL(setB.get_memory_label().identifier, element.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_SetElementsRetainOriginalInsertionOrder(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, kKeyCount);
        Set<core::string, 0> setB(kMemTempAlloc);
        setB = setA;
        CheckElementsInStep(setA, setB, setB.size());
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_OriginallyNonEmptySetHasExpectedElements(const char* const* keys)
    {
        const char* const previous[] = { "Test_1", "Test_2", "Test_3" };
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, kKeyCount);
        Set<core::string, 0> setB(kMemTempAlloc);
        InsertKeys(setB, previous, 3);
        setB = setA;
        CheckElementsInStep(setA, setB, setB.size());
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_CopyAssignedSetHasExpectedLabel(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, 2);
        const Set<core::string, 0> setB = setA;
        CHECK_EQUAL(setA.get_memory_label().identifier, setB.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_CopyAssignedSetsElementsHaveExpectedLabel(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, 2);
        const Set<core::string, 0> setB = setA;
        for (const core::string& element : setB)
            CHECK_EQUAL(setA.get_memory_label().identifier, element.get_memory_label().identifier);
    }

    template<template<typename, size_t> class Set>
    void AssignmentOperator_CopyAssignedSetElementsRetainOriginalInsertionOrder(const char* const* keys)
    {
        const Set<core::string, 0> setA = MakeAssignmentSource<Set>(keys, kKeyCount);
        const Set<core::string, 0> setB = setA;
        CheckElementsInStep(setA, setB, setB.size());
    }
}

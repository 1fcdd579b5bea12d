// Behaviour of dynamic_array that the DynamicArray suite leaves open: growth
// and capacity sequences, external storage, label travel, alignment, and
// values that alias the array itself.

#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

UNIT_TEST_SUITE(DynamicArrayCore)
{
    // Counts constructions and destructions, so relocations that ran a
    // constructor would show.
    struct CountedElement
    {
        static int s_constructed;
        static int s_destroyed;

        CountedElement() : m_value(0) { ++s_constructed; }
        explicit CountedElement(int value) : m_value(value) { ++s_constructed; }
        CountedElement(const CountedElement& other) : m_value(other.m_value) { ++s_constructed; }
        CountedElement& operator=(const CountedElement&) = default;
        ~CountedElement() { ++s_destroyed; }

        static void Reset()
        {
            s_constructed = 0;
            s_destroyed = 0;
        }

        int m_value;
    };

    int CountedElement::s_constructed = 0;
    int CountedElement::s_destroyed = 0;

    const char* const kLongText = "a text long enough to live in a heap block of its own";

    TEST(PushBack_GrowsCapacityOneTwoFourEight)
    {
        const size_t expectedCapacities[] = { 1, 2, 4, 4, 8, 8, 8, 8, 16 };
        dynamic_array<int> array(kMemTest);
        for (size_t i = 0; i < sizeof(expectedCapacities) / sizeof(expectedCapacities[0]); ++i)
        {
            array.push_back(int(i));
            CHECK_EQUAL(expectedCapacities[i], array.capacity());
        }
    }

    TEST(Growth_FollowsPolicyPerOperation)
    {
        struct Case
        {
            const char* operation;
            size_t initialCapacity;
            size_t request;
            size_t expectedCapacity;
        };
        const Case cases[] = {
            { "insert", 0, 2, 2 },
            { "insert", 2, 1, 4 },
            { "insert", 2, 5, 7 },
            { "resize_exact", 2, 3, 3 },
            { "resize_doubling", 2, 3, 4 },
            { "resize_doubling", 2, 9, 9 },
            { "reserve", 2, 3, 3 },
            { "reserve_smaller", 8, 3, 8 },
        };
        for (const Case& c : cases)
        {
            dynamic_array<int> array(kMemTest);
            array.reserve(c.initialCapacity);
            array.resize_uninitialized(c.initialCapacity);
            const core::string_ref operation(c.operation);
            if (operation == "insert")
                array.insert(array.end(), c.request, 7);
            else if (operation == "resize_exact")
                array.resize_initialized(c.request, kResizePolicyExact);
            else if (operation == "resize_doubling")
                array.resize_initialized(c.request, kResizePolicyDoubling);
            else
                array.reserve(c.request);
            CHECK_EQUAL(c.expectedCapacity, array.capacity());
        }
    }

    TEST(ResizeInitialized_WithoutValue_ZeroesNewElements)
    {
        dynamic_array<int> ints(kMemTest);
        dynamic_array<int*> pointers(kMemTest);
        ints.resize_initialized(5);
        pointers.resize_initialized(5);
        for (size_t i = 0; i < 5; ++i)
        {
            CHECK_EQUAL(0, ints[i]);
            CHECK(pointers[i] == nullptr);
        }
    }

    TEST(Growth_RelocatesWithoutConstructors)
    {
        dynamic_array<CountedElement> array(kMemTest);
        CountedElement::Reset();
        const CountedElement value(3);
        for (int i = 0; i < 100; ++i)
            array.push_back(value);
        // One construction for the local value and one per push; none for the seven moves.
        CHECK_EQUAL(101, CountedElement::s_constructed);
        CHECK_EQUAL(0, CountedElement::s_destroyed);
        array.clear_dealloc();
        CHECK_EQUAL(100, CountedElement::s_destroyed);
    }

    TEST(PushBack_OfOwnElementWhileGrowing_CopiesTheOldValue)
    {
        dynamic_array<core::string> array(kMemTest);
        array.push_back(core::string(kLongText));
        for (int i = 0; i < 6; ++i)
            array.push_back(array[0]);
        CHECK_EQUAL(7, array.size());
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(kLongText, array[i]);
    }

    TEST(EmplaceBack_OfOwnElementWhileGrowing_CopiesTheOldValue)
    {
        dynamic_array<core::string> array(kMemTest);
        array.emplace_back(kLongText);
        for (int i = 0; i < 6; ++i)
            array.emplace_back(array.back());
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(kLongText, array[i]);
    }

    TEST(InsertCount_OfOwnElement_CopiesTheOldValue)
    {
        dynamic_array<core::string> array(kMemTest);
        array.push_back(core::string("first"));
        array.push_back(core::string(kLongText));
        array.insert(array.begin(), 3, array[1]);
        CHECK_EQUAL(5, array.size());
        for (size_t i = 0; i < 3; ++i)
            CHECK_EQUAL(kLongText, array[i]);
        CHECK_EQUAL("first", array[3]);
        CHECK_EQUAL(kLongText, array[4]);
    }

    TEST(InsertRange_OfOwnElements_CopiesTheOldValues)
    {
        dynamic_array<int> array(kMemTest);
        for (int i = 0; i < 4; ++i)
            array.push_back(i);
        array.insert(array.begin() + 1, array.begin(), array.end());
        const int expected[] = { 0, 0, 1, 2, 3, 1, 2, 3 };
        CHECK_EQUAL(8, array.size());
        for (size_t i = 0; i < 8 && i < array.size(); ++i)
            CHECK_EQUAL(expected[i], array[i]);
    }

    TEST(Assign_OfOwnElements_KeepsTheirValues)
    {
        dynamic_array<core::string> array(kMemTest);
        array.push_back(core::string("zero"));
        array.push_back(core::string(kLongText));
        array.push_back(core::string("two"));
        array.assign(array.begin() + 1, array.end());
        CHECK_EQUAL(2, array.size());
        CHECK_EQUAL(kLongText, array[0]);
        CHECK_EQUAL("two", array[1]);
    }

    TEST(ResizeInitialized_WithOwnElementAsValue_CopiesTheOldValue)
    {
        dynamic_array<core::string> array(kMemTest);
        array.push_back(core::string(kLongText));
        array.resize_initialized(10, array[0]);
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(kLongText, array[i]);
    }

    TEST(ExternalStorage_PushBackCopiesIntoOwnedBufferOfTwiceTheCapacity)
    {
        int external[3] = { 1, 2, 3 };
        dynamic_array<int> array(kMemTest);
        array.assign_external(external, external + 3);
        CHECK(!array.owns_data());
        CHECK_EQUAL(3, array.capacity());

        array.push_back(4);
        CHECK(array.owns_data());
        CHECK(array.data() != external);
        CHECK_EQUAL(6, array.capacity());
        CHECK_EQUAL(4, array.size());
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(i + 1, array[i]);
        CHECK_EQUAL(1, external[0]);
        CHECK_EQUAL(3, external[2]);
    }

    TEST(ExternalStorage_IsNeverDestroyedNorFreed)
    {
        CountedElement external[2];
        CountedElement::Reset();
        {
            dynamic_array<CountedElement> array(kMemTest);
            array.assign_external(external, external + 2);
            array.resize_initialized(1);
        }
        CHECK_EQUAL(0, CountedElement::s_destroyed);

        dynamic_array<CountedElement> array(kMemTest);
        array.assign_external(external, external + 2);
        array.clear_dealloc();
        CHECK_EQUAL(0, CountedElement::s_destroyed);
        CHECK(array.owns_data());
        CHECK(array.data() == nullptr);
        CHECK_EQUAL(0, array.capacity());
    }

    TEST(CopyConstructor_OfExternalOrEmptyArray)
    {
        int external[3] = { 5, 6, 7 };
        dynamic_array<int> source(kMemTest);
        source.assign_external(external, external + 3);
        dynamic_array<int> copy(source);
        CHECK(copy.owns_data());
        CHECK(copy.data() != external);
        CHECK_EQUAL(3, copy.capacity());
        CHECK_EQUAL(kMemTest.identifier, copy.get_memory_label().identifier);

        dynamic_array<int> empty(kMemTest);
        empty.reserve(10);
        dynamic_array<int> emptyCopy(empty);
        CHECK(emptyCopy.data() == nullptr);
        CHECK_EQUAL(0, emptyCopy.capacity());
    }

    TEST(MoveAssignment_ExchangesWithSameLabelAndCopiesAcrossLabels)
    {
        dynamic_array<int> target(kMemTest);
        target.push_back(1);
        dynamic_array<int> sameLabel(kMemTest);
        sameLabel.push_back(2);
        sameLabel.push_back(3);
        const int* const sameData = sameLabel.data();
        target = static_cast<dynamic_array<int>&&>(sameLabel);
        CHECK(target.data() == sameData);
        CHECK_EQUAL(1, sameLabel.size());
        CHECK_EQUAL(1, sameLabel[0]);

        dynamic_array<int> otherLabel(kMemTempAlloc);
        otherLabel.push_back(9);
        target = static_cast<dynamic_array<int>&&>(otherLabel);
        CHECK_EQUAL(1, target.size());
        CHECK_EQUAL(9, target[0]);
        CHECK_EQUAL(kMemTest.identifier, target.get_memory_label().identifier);
        CHECK_EQUAL(1, otherLabel.size());
        CHECK_EQUAL(kMemTempAllocId, otherLabel.get_memory_label().identifier);
    }

    TEST(Swap_LabelsTravelWithTheirBuffers)
    {
        dynamic_array<int> a(kMemTest);
        a.push_back(1);
        dynamic_array<int> b(kMemTempAlloc);
        const int* const aData = a.data();
        a.swap(b);
        CHECK_EQUAL(kMemTempAllocId, a.get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, b.get_memory_label().identifier);
        CHECK(b.data() == aData);
        CHECK(a.data() == nullptr);
    }

    TEST(Assign_KeepsCapacityWhenShorterAndGrowsExactlyWhenLonger)
    {
        const int values[] = { 1, 2, 3, 4, 5, 6 };
        dynamic_array<int> array(kMemTest);
        array.reserve(4);
        array.assign(values, values + 2);
        CHECK_EQUAL(4, array.capacity());
        array.assign(values, values + 6);
        CHECK_EQUAL(6, array.capacity());
        CHECK_EQUAL(6, array[5]);
    }

    TEST(CopiedNestedArrays_TakeTheOuterLabel)
    {
        dynamic_array<dynamic_array<int> > outer(kMemTest);
        dynamic_array<int> inner(kMemTempAlloc);
        inner.push_back(4);
        outer.push_back(inner);
        outer.insert(outer.begin(), 2, inner);
        for (size_t i = 0; i < outer.size(); ++i)
        {
            CHECK_EQUAL(kMemTest.identifier, outer[i].get_memory_label().identifier);
            CHECK_EQUAL(4, outer[i][0]);
        }
    }

    TEST(Storage_HasTheRequestedAlignment)
    {
        struct alignas(64) CacheLine
        {
            char bytes[64];
        };
        dynamic_array<char, 32> bytes(kMemTest);
        bytes.push_back('a');
        dynamic_array<CacheLine> lines(kMemTest);
        lines.resize_uninitialized(3);
        CHECK_EQUAL(0u, reinterpret_cast<uintptr_t>(bytes.data()) % 32);
        CHECK_EQUAL(0u, reinterpret_cast<uintptr_t>(lines.data()) % 64);
    }
}

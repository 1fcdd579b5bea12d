#include "Runtime/Utilities/vector_utility.h"

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

UNIT_TEST_SUITE(VectorUtility)
{
    struct Element
    {
        Element() : value(-1) {}
        explicit Element(int v) : value(v) {}
        int value;
    };

    // A vector of count elements 0, 1, 2, ... holding exactly capacity slots.
    std::vector<Element> MakeVector(size_t count, size_t capacity)
    {
        std::vector<Element> vector;
        vector.reserve(capacity);
        for (size_t i = 0; i < count; ++i)
            vector.push_back(Element(int(i)));
        return vector;
    }

    TEST(resize_trimmed_FollowsTheTrimmingTable)
    {
        struct Case
        {
            size_t count;
            size_t capacity;
            uint32_t size;
            size_t expectedCapacity;
            bool sameStorage;
        };
        const Case cases[] = {
            { 5, 8, 5, 8, true }, // unchanged count: nothing happens, no trimming
            { 5, 8, 3, 3, false },
            { 5, 8, 10, 10, false },
            { 5, 10, 10, 10, true }, // grows in place into the existing capacity
            { 5, 8, 0, 0, false },
            { 0, 0, 4, 4, false },
        };
        for (const Case& c : cases)
        {
            std::vector<Element> vector = MakeVector(c.count, c.capacity);
            const Element* const storage = vector.data();
            CHECK(resize_trimmed(vector, c.size));
            CHECK_EQUAL(c.size, vector.size());
            CHECK_EQUAL(c.expectedCapacity, vector.capacity());
            if (c.sameStorage)
                CHECK(vector.data() == storage);
            for (size_t i = 0; i < vector.size(); ++i)
                CHECK_EQUAL(i < c.count ? int(i) : -1, vector[i].value);
        }
    }

    TEST(resize_trimmed_ToZero_LeavesNoStorage)
    {
        std::vector<Element> vector = MakeVector(5, 8);
        CHECK(resize_trimmed(vector, 0));
        CHECK(vector.empty());
        CHECK(vector.data() == nullptr);
    }

    TEST(resize_trimmed_WithLabelledAllocator_KeepsLabelAndRoot)
    {
        typedef stl_allocator<int, kMemTestId> Allocator;
        const AllocationRootWithSalt root = { 3, 7 };
        std::vector<int, Allocator> vector{ Allocator(root) };
        vector.push_back(1);
        vector.push_back(2);
        CHECK(resize_trimmed(vector, 5));
        CHECK_EQUAL(5, vector.capacity());
        CHECK_EQUAL(kMemTestId, vector.get_allocator().GetLabel().identifier);
        CHECK(vector.get_allocator().m_RootReferenceWithSalt == root);
        CHECK(resize_trimmed(vector, 1));
        CHECK_EQUAL(1, vector.capacity());
        CHECK(vector.get_allocator().m_RootReferenceWithSalt == root);
        CHECK_EQUAL(1, vector[0]);
    }

    TEST(resize_trimmed_CopiedStringsKeepTheirLabels)
    {
        std::vector<core::string> vector;
        vector.push_back(core::string("a string in a heap block of its own", kMemTempAlloc));
        CHECK(resize_trimmed(vector, 3));
        CHECK_EQUAL(kMemTempAllocId, vector[0].get_memory_label().identifier);
        CHECK_EQUAL("a string in a heap block of its own", vector[0]);
        CHECK_EQUAL(kMemStringId, vector[1].get_memory_label().identifier);
    }

    struct LargeRecord
    {
        char bytes[65536];
    };

    TEST(resize_trimmed_WithCountBeyondMemory_FailsAndKeepsTheVector)
    {
        std::vector<LargeRecord> vector(2);
        const LargeRecord* const storage = vector.data();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Cannot resize a list to 4294967295 elements of 65536 bytes");
        // What a damaged element count reads as: 281 TB here.
        const bool resized = resize_trimmed(vector, 0xFFFFFFFFu);
        CHECK(!resized);
        CHECK_EQUAL(2, vector.size());
        CHECK(vector.data() == storage);
    }
}

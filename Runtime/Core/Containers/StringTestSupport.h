#pragma once
// What the String suite's three units share: the test text StringTests.inc is
// compiled once per unit, for the standard string, which shows that each
// expectation is standard behaviour (StringTests.cpp), and for the narrow and
// wide engine strings, which must meet it unchanged (StringTestsNarrow.cpp,
// StringTestsWide.cpp). Checks of what only the engine strings have (labels,
// capacities, external data) are left out of the standard copy.
#include "Runtime/Core/Containers/String.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/CommonString.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <stdint.h>
#include <limits>
#include <string>

namespace UnitTest
{
    // Standard strings compare as their C strings, so that a failure shows
    // both texts. Local to this suite: elsewhere they report the sentence alone.
    static inline bool CheckEqual(CheckSite site, const std::string& expected, const std::string& actual)
    {
        return CheckEqual(site, expected.c_str(), actual.c_str());
    }
}

namespace StringTestSupport
{
    // True when text holds exactly length characters and they equal the ones
    // at characters; reads no terminator, and nothing at all for length 0.
    template<typename TChar, typename TString>
    inline bool StringsAreEqual(const TChar* characters, const TString& text, size_t length)
    {
        if (length == 0)
            return text.empty();
        if (text.empty() || text.size() != length)
            return false;
        const TChar* const data = text.data();
        for (size_t i = 0; i < length; ++i)
        {
            if (characters[i] != data[i])
                return false;
        }
        return true;
    }

    // "alamakota" with 0xFF in bits 32 to 39 of every element: converting to
    // the character type drops them.
    inline const uint64_t kAlamakotaWithHighBits[] = { 0xFF00000061, 0xFF0000006C, 0xFF00000061, 0xFF0000006D, 0xFF00000061,
        0xFF0000006B, 0xFF0000006F, 0xFF00000074, 0xFF00000061 };

    // -1, 0 or +1: compare results are fixed only by their sign.
    inline int SignOf(int value)
    {
        return value == 0 ? 0 : ((value >> 31) | 1);
    }

    // A kMemTest block that is an allocation root of its own ("StringTests",
    // "RootingTest") and holds the kMemTest label carrying that root. Freed
    // by the caller under kMemTest.
    inline MemLabelId* MakeRootedTestLabel()
    {
        const bool pushedDefault = push_allocation_root(kMemDefault, false);
        void* block = malloc_internal(sizeof(MemLabelId), alignof(MemLabelId), MemLabelId(kMemTestId, AllocationRootWithSalt::kNoRoot),
            kAllocateOptionNone, __FILE__, __LINE__);
        if (pushedDefault)
            pop_allocation_root();
        const AllocationRootWithSalt root = assign_allocation_root(block, sizeof(MemLabelId), kMemTest, "StringTests", "RootingTest");
        push_allocation_root(MemLabelId(kMemTestId, root), true);
        MemLabelId* label = block != nullptr ? new (block) MemLabelId(kMemTestId, root) : nullptr;
        pop_allocation_root();
        return label;
    }
}

#define STRING_TEST_JOIN_TOKENS(a, b) a##b
#define STRING_TEST_JOIN(a, b) STRING_TEST_JOIN_TOKENS(a, b)
#define STRING_TEST(Name) TEST(STRING_TEST_JOIN(Name, STRING_TEST_SUFFIX))

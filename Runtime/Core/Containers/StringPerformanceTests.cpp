// The cost of constructing and swapping engine strings, small (inline) and
// large (allocated), on equal and on different labels.
#include "Runtime/Core/Containers/String.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <new>

PERFORMANCE_TEST_SUITE(String)
{
    const char* const kSmall = "alamak";
    const char* const kOtherSmall = "alamal";
    const char* const kLarge = "very long string which does not fit internal buffer";
    const char* const kOtherLarge = "another very long string which does not fit internal buffer";

    // Raw storage for strings constructed in the timed loop and never
    // destroyed there, so that only construction is measured.
    struct StringSlot
    {
        alignas(core::string) unsigned char bytes[sizeof(core::string)];
    };

    TEST(Ctor_SmallStringPair)
    {
        const core::string source(kSmall, kMemTempAlloc);
        StringSlot slots[2];
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            core::string* first = new (slots[0].bytes) core::string(source);
            core::string* second = new (slots[1].bytes) core::string(source);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }

    TEST(Ctor_SmallCStringPair)
    {
        StringSlot slots[2];
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            core::string* first = new (slots[0].bytes) core::string(kSmall, kMemTempAlloc);
            core::string* second = new (slots[1].bytes) core::string(kOtherSmall, kMemTempAlloc);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }

    TEST(Ctor_LargeTmpStringPair)
    {
        const core::string source(kLarge, kMemTempAlloc);
        // Two buffers per iteration, and the loop never runs more than the
        // 100000 iterations it asks for.
        const size_t kPointerCount = 300000;
        const char** const buffers = static_cast<const char**>(calloc_internal(kPointerCount, sizeof(const char*), 16, kMemTempAlloc,
            kAllocateOptionNone, __FILE__, __LINE__));
        size_t next = 0;
        StringSlot slots[2];
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            const core::string* first = new (slots[0].bytes) core::string(source);
            const core::string* second = new (slots[1].bytes) core::string(source);
            if (next + 2 <= kPointerCount)
            {
                buffers[next++] = first->data();
                buffers[next++] = second->data();
            }
        }

        // The copies were never destroyed: their buffers are freed here.
        for (size_t i = 0; i < kPointerCount && buffers[i] != nullptr; ++i)
            free_alloc_internal(const_cast<char*>(buffers[i]), kMemTempAlloc);
        free_alloc_internal(buffers, kMemTempAlloc);
    }

    TEST(Swap_SmallStringPairSameLabel)
    {
        core::string first(kSmall, kMemTempAlloc);
        core::string second(kOtherSmall, kMemTempAlloc);
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            first.swap(second);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }

    TEST(Swap_LargeStringPairSameLabel)
    {
        core::string first(kLarge, kMemTempAlloc);
        core::string second(kOtherLarge, kMemTempAlloc);
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            first.swap(second);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }

    TEST(Swap_SmallStringPairDifferentLabel)
    {
        core::string first(kSmall, kMemTempAlloc);
        core::string second(kOtherSmall, kMemString);
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            first.swap(second);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }

    TEST(Swap_LargeStringPairDifferentLabel)
    {
        core::string first(kLarge, kMemTempAlloc);
        core::string second(kOtherLarge, kMemString);
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            first.swap(second);
            PreventOptimization(first);
            PreventOptimization(second);
        }
    }
}

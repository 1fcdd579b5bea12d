#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <new>
#include <utility>

namespace
{
    // Room for one array, constructed and destroyed in place by the loop.
    template<typename T>
    struct InPlaceArray
    {
        typedef dynamic_array<T> Array;

        InPlaceArray() : array(reinterpret_cast<Array*>(storage)) {}

        alignas(Array) unsigned char storage[sizeof(Array)];
        Array* array;
    };

    // Three times the desired passes, so probing and the measured batch fit;
    // the guard only keeps a machine fast enough to need more inside the block.
    const size_t kBlockArrays = 60000;

    template<typename Array>
    Array* AllocateArrayBlock(size_t count)
    {
        return static_cast<Array*>(malloc_internal(count * sizeof(Array), 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
    }

    template<typename Array>
    void DestroyArrayBlock(Array* block, size_t constructed)
    {
        for (size_t i = 0; i < constructed; ++i)
            block[i].~Array();
        free_alloc_internal(block, kMemTest);
    }
}

PERFORMANCE_TEST_SUITE(DynamicArray)
{
    TEMPLATED_TEST(Construct_Destruct_EmptyArray, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        InPlaceArray<T> slot;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            new (PreventOptimization(slot.array)) Array(kMemTempAlloc);
            PreventOptimization(slot.array)->~Array();
        }
    }

    TEMPLATED_TEST(Construct_Destruct_NonEmptyArrayWithValue, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        InPlaceArray<T> slot;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            new (PreventOptimization(slot.array)) Array(10000, T(), kMemTempAlloc);
            PreventOptimization(slot.array)->~Array();
        }
    }

    TEMPLATED_TEST(Construct_Destruct_NonEmptyArrayWithoutValue, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        InPlaceArray<T> slot;
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            new (PreventOptimization(slot.array)) Array(1000, kMemTempAlloc);
            PreventOptimization(slot.array)->~Array();
        }
    }

    TEMPLATED_TEST(MoveCtor_PairOfArraysWith10Elements, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        Array* block = AllocateArrayBlock<Array>(kBlockArrays);
        new (&block[0]) Array(10, kMemTempAlloc);
        size_t constructed = 1;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            if (constructed < kBlockArrays)
            {
                Array* destination = block + constructed;
                new (PreventOptimization(destination)) Array(std::move(block[constructed - 1]));
                ++constructed;
            }
        }
        DestroyArrayBlock(block, constructed);
    }

    TEMPLATED_TEST(CopyCtor_PairOfArraysWith10Elements, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        Array source(10, kMemTempAlloc);
        Array* block = AllocateArrayBlock<Array>(2 * kBlockArrays);
        size_t constructed = 0;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            if (constructed < 2 * kBlockArrays)
            {
                Array* first = block + constructed;
                Array* second = first + 1;
                new (PreventOptimization(first)) Array(PreventOptimization(source));
                new (PreventOptimization(second)) Array(PreventOptimization(source));
                constructed += 2;
            }
        }
        DestroyArrayBlock(block, constructed);
    }

    TEMPLATED_TEST(EmplaceBackUninitialized, math::float3, math::float3_storage, int)
    {
        dynamic_array<T> array(kMemTempAlloc);
        dynamic_array<T>* target = &array;
        PreventOptimization(target);
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            target->emplace_back_uninitialized();
        }
        PreventOptimization(target);
    }

    TEMPLATED_TEST(EmplaceBackWithoutValue, core::string, math::float3, math::float3_storage, int)
    {
        dynamic_array<T> array(kMemTempAlloc);
        dynamic_array<T>* target = &array;
        PreventOptimization(target);
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            target->emplace_back();
        }
        PreventOptimization(target);
    }

    TEMPLATED_TEST(EmplaceBackWithValue, core::string, math::float3, math::float3_storage, int)
    {
        // Declared first, so it outlives the array.
        T value = T();
        PreventOptimization(value);
        dynamic_array<T> array(kMemTempAlloc);
        dynamic_array<T>* target = &array;
        PreventOptimization(target);
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            target->emplace_back(value);
        }
        PreventOptimization(target);
    }

    TEMPLATED_TEST(PushBack, core::string, math::float3, math::float3_storage, int)
    {
        dynamic_array<T> array(kMemTempAlloc);
        dynamic_array<T>* target = &array;
        PreventOptimization(target);
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            target->push_back(T());
        }
        PreventOptimization(target);
    }

    TEMPLATED_TEST(ResizeInitializedWithoutValue, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        InPlaceArray<T> slot;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            Array* array = new (PreventOptimization(slot.array)) Array(kMemTempAlloc);
            array->resize_initialized(10000);
            PreventOptimization(slot.array)->~Array();
        }
    }

    TEMPLATED_TEST(ResizeInitializedWithValue, core::string, math::float3, math::float3_storage, int)
    {
        typedef dynamic_array<T> Array;
        InPlaceArray<T> slot;
        PERFORMANCE_TEST_LOOP(20000, -1)
        {
            Array* array = new (PreventOptimization(slot.array)) Array(kMemTempAlloc);
            array->resize_initialized(10000, T());
            PreventOptimization(slot.array)->~Array();
        }
    }
}

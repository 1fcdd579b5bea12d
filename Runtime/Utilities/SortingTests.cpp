#include "Runtime/Utilities/qsort_internal.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <functional>

namespace
{
    profiling::Marker gSortTests(profiling::kOther, "Sorting tests", 0);

    enum SortKind
    {
        kStdSort = 0,
        kQuickSort = 1,
        kQuickSortFast = 2,
        kQuickSortMT = 3,
        kQuickSortMTFast = 4,
        kQuickSortSingleJob = 5,
    };

    template<typename T>
    void Generate(uint64_t seed, dynamic_array<T>& array, uint64_t count)
    {
        array.resize_uninitialized(size_t(count));
        srand(uint32_t(seed + 1903374384));
        for (uint64_t i = 0; i < count; ++i)
            array[size_t(i)] = T(rand());
    }

    template<int kind, typename T>
    void SortWithKind(T* begin, T* end)
    {
        const ptrdiff_t count = end - begin;
        JobFence fence;
        const JobFence noDependency;
        switch (kind)
        {
            case kStdSort:
                std::sort(begin, end, std::less<T>());
                break;
            case kQuickSort:
                qsort_internal::QSort(begin, end, count, std::less<T>());
                break;
            case kQuickSortFast:
                qsort_internal::QSortFast(begin, end, count, std::less<T>(), std::equal_to<T>());
                break;
            case kQuickSortMT:
                qsort_internal::QSortMultiThreaded(fence, begin, end, count, std::less<T>(), noDependency, &gSortTests);
                SyncFence(fence);
                break;
            case kQuickSortMTFast:
                qsort_internal::QSortFastMultiThreadedImpl<T, ptrdiff_t, std::less<T>, std::equal_to<T> >::Sort(
                    fence, begin, end, count, std::less<T>(), std::equal_to<T>(), noDependency, &gSortTests);
                SyncFence(fence);
                break;
            case kQuickSortSingleJob:
                qsort_internal::QSortSingleJob(fence, begin, end, std::less<T>(), noDependency, &gSortTests);
                SyncFence(fence);
                break;
        }
    }

    template<int kind, bool presorted, typename T>
    void SortingTest(uint64_t count, uint64_t iterations)
    {
        dynamic_array<T> array;
        if (presorted)
        {
            Generate<T>(0, array, count);
            std::sort(array.begin(), array.end());
        }
        for (uint64_t j = 0; j < iterations; ++j)
        {
            if (!presorted)
                Generate<T>(j, array, count);
            SortWithKind<kind>(array.begin(), array.end());
            uint64_t outOfOrder = 0;
            for (uint64_t k = 0; k + 1 < count; ++k)
                outOfOrder += array[size_t(k + 1)] < array[size_t(k)] ? 1 : 0;
            CHECK_EQUAL(uint64_t(0), outOfOrder);
        }
    }

    template<int N>
    void VerifyMultiThreadedSort()
    {
        int reference[N];
        int underTest[N];
        for (int i = 0; i < N; ++i)
            reference[i] = underTest[i] = rand();
        JobFence fence;
        qsort_internal::QSortMultiThreaded(fence, underTest, underTest + N, ptrdiff_t(N), std::less<int>(), JobFence(), &gSortTests);
        std::sort(reference, reference + N);
        SyncFence(fence);
        CHECK_EQUAL(0, memcmp(reference, underTest, sizeof(int) * N));
    }
}

#define SORTING_TESTS_OF_KIND(Kind)                                                      \
    TEST(Kind##_CacheHeating) { SortingTest<Kind, false, int>(1024, 2); }                \
    TEST(Kind##_RandomInts) { SortingTest<Kind, false, int>(1024, 2); }                  \
    TEST(Kind##_SortedInts) { SortingTest<Kind, true, int>(1024, 2); }                   \
    TEST(Kind##_RandomFloats) { SortingTest<Kind, false, float>(1024, 2); }              \
    TEST(Kind##_SortedFloats) { SortingTest<Kind, true, float>(1024, 2); }

UNIT_TEST_SUITE(QSortPerf)
{
    SORTING_TESTS_OF_KIND(kStdSort)
    SORTING_TESTS_OF_KIND(kQuickSort)
    SORTING_TESTS_OF_KIND(kQuickSortFast)
    SORTING_TESTS_OF_KIND(kQuickSortMT)
    SORTING_TESTS_OF_KIND(kQuickSortMTFast)
    SORTING_TESTS_OF_KIND(kQuickSortSingleJob)
}

UNIT_TEST_SUITE(QSort)
{
    TEST(SortMT_VerifySort4Jobs) { VerifyMultiThreadedSort<8192>(); }
    TEST(SortMT_VerifySort3Jobs) { VerifyMultiThreadedSort<256>(); }
    TEST(SortMT_VerifySort2Jobs) { VerifyMultiThreadedSort<128>(); }
    TEST(SortMT_VerifySort1Jobs) { VerifyMultiThreadedSort<64>(); }
    TEST(SortMT_VerifySort0Jobs) { VerifyMultiThreadedSort<31>(); }
}

// The engine's sorts against std::sort over random and already sorted ints
// and over few distinct keys: QSort, QSortFast (three-way), and the
// multi-threaded form that splits the work over up to four extra jobs.

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Utilities/qsort_internal.h"

#include <benchmark/benchmark.h>

#include <stdint.h>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace
{
    profiling::Marker gSortBenchmark(profiling::kOther, "Sort benchmark", 0);

    enum Data
    {
        kRandom,
        kSorted,
        kFewKeys,
    };

    std::vector<int> MakeData(Data kind, size_t count)
    {
        std::mt19937 generator(1234);
        std::vector<int> values(count);
        for (size_t i = 0; i < count; ++i)
            values[i] = kind == kFewKeys ? int(generator() % 6) : int(generator());
        if (kind == kSorted)
            std::sort(values.begin(), values.end());
        return values;
    }

    enum Sorter
    {
        kStdSort,
        kQSort,
        kQSortFast,
        kQSortMultiThreaded,
    };

    template<Sorter sorter>
    void Sort(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        const std::vector<int> source = MakeData(Data(state.range(1)), count);
        std::vector<int> values;
        for (auto _ : state)
        {
            state.PauseTiming();
            values = source;
            state.ResumeTiming();
            int* begin = values.data();
            int* end = begin + count;
            if (sorter == kStdSort)
                std::sort(begin, end);
            else if (sorter == kQSort)
                qsort_internal::QSort(begin, end, ptrdiff_t(count), std::less<int>());
            else if (sorter == kQSortFast)
                qsort_internal::QSortFast(begin, end, ptrdiff_t(count), std::less<int>(), std::equal_to<int>());
            else
            {
                JobFence fence;
                qsort_internal::QSortMultiThreaded(fence, begin, end, ptrdiff_t(count), std::less<int>(), JobFence(), &gSortBenchmark);
                SyncFence(fence);
            }
            benchmark::DoNotOptimize(values.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }

    void SortArguments(benchmark::internal::Benchmark* benchmark)
    {
        for (int64_t count : { int64_t(1024), int64_t(1 << 20) })
        {
            for (int64_t data : { int64_t(kRandom), int64_t(kSorted), int64_t(kFewKeys) })
                benchmark->Args({ count, data });
        }
    }
}

BENCHMARK_TEMPLATE(Sort, kStdSort)->Apply(SortArguments);
BENCHMARK_TEMPLATE(Sort, kQSort)->Apply(SortArguments);
BENCHMARK_TEMPLATE(Sort, kQSortFast)->Apply(SortArguments);
BENCHMARK_TEMPLATE(Sort, kQSortMultiThreaded)->Apply(SortArguments)->UseRealTime();

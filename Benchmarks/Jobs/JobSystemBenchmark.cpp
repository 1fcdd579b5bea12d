// Scheduling overhead per job (empty jobs scheduled one by one and waited
// for, a single job scheduled and waited for at a time, through a
// dispatcher, or as one for-each group) and a parallel-for over a fixed
// amount of work with 1, 2, 4 and all cores, each side by side with TBB. With k cores the engine runs k workers
// and the calling thread waits without running jobs; TBB is limited to k
// threads with the calling thread taking part.

#include "Runtime/Jobs/BlockRangeJob.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <math.h>
#include <stdint.h>
#include <thread>
#include <vector>

namespace
{
    const int kJobsPerBatch = 1024;
    const size_t kLoopIndices = 1 << 20;

    int LogicalCores()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 0 ? int(cores) : 1;
    }

    void EmptyJob(void*) {}

    void EngineScheduleAndSync(benchmark::State& state)
    {
        std::vector<JobFence> fences(kJobsPerBatch);
        for (auto _ : state)
        {
            for (JobFence& fence : fences)
                ScheduleJobInternal(fence, EmptyJob, nullptr, kNormalJobPriority);
            for (JobFence& fence : fences)
                SyncFence(fence);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kJobsPerBatch);
    }

    // The round trip of one job: scheduled, then waited for at once, as a
    // frame does with a job whose result it needs next.
    void EngineOneJobScheduleAndSync(benchmark::State& state)
    {
        for (auto _ : state)
        {
            JobFence fence;
            ScheduleJobInternal(fence, EmptyJob, nullptr, kNormalJobPriority);
            SyncFence(fence);
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
    }

    void EngineDispatcherScheduleAndSync(benchmark::State& state)
    {
        std::vector<JobFence> fences(kJobsPerBatch);
        for (auto _ : state)
        {
            {
                JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
                for (JobFence& fence : fences)
                    dispatcher.ScheduleJobDependsInternal(fence, EmptyJob, nullptr, JobFence());
            }
            SyncFences(fences.data(), kJobsPerBatch);
            for (JobFence& fence : fences)
                ClearFenceWithoutSync(fence);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kJobsPerBatch);
    }

    void EmptyForEachJob(void*, unsigned) {}

    // One group of many jobs: the cost per job once a group is scheduled.
    void EngineForEachScheduleAndSync(benchmark::State& state)
    {
        for (auto _ : state)
        {
            JobFence fence;
            ScheduleJobForEachInternal(fence, EmptyForEachJob, nullptr, kJobsPerBatch, nullptr, kNormalJobPriority);
            SyncFence(fence);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kJobsPerBatch);
    }

    void TbbParallelForGrainOne(benchmark::State& state)
    {
        for (auto _ : state)
            tbb::parallel_for(tbb::blocked_range<int>(0, kJobsPerBatch, 1), [](const tbb::blocked_range<int>&) {}, tbb::simple_partitioner());
        state.SetItemsProcessed(int64_t(state.iterations()) * kJobsPerBatch);
    }

    void TbbTaskGroupRunAndWait(benchmark::State& state)
    {
        tbb::task_group group;
        for (auto _ : state)
        {
            for (int i = 0; i < kJobsPerBatch; ++i)
                group.run([] {});
            group.wait();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kJobsPerBatch);
    }

    void TbbTaskGroupOneRunAndWait(benchmark::State& state)
    {
        tbb::task_group group;
        for (auto _ : state)
        {
            group.run([] {});
            group.wait();
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
    }

    // A few hundred nanoseconds of arithmetic per index.
    inline float WorkOn(size_t index)
    {
        float value = float(index & 1023);
        for (int i = 0; i < 24; ++i)
            value = sqrtf(value * 1.0001f + 1.0f);
        return value;
    }

    struct LoopData
    {
        BlockRange ranges[16];
        float* output;
    };

    void LoopJob(void* userData, unsigned index)
    {
        LoopData* data = static_cast<LoopData*>(userData);
        const BlockRange& range = data->ranges[index];
        for (size_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
            data->output[i] = WorkOn(i);
    }

    // The main queue with exactly `cores` workers for the benchmark's run.
    struct ScopedWorkers
    {
        explicit ScopedWorkers(int cores)
            : saved(JobSystem::GetJobQueueThreadCount())
        {
            JobSystem::ShutdownJobThreads();
            JobSystem::DestroyJobSystem();
            CreateJobQueue("Job", "Worker", cores);
            InitializeBatchedJobs();
        }
        ~ScopedWorkers()
        {
            JobSystem::ShutdownJobThreads();
            JobSystem::DestroyJobSystem();
            CreateJobQueue("Job", "Worker", saved);
            InitializeBatchedJobs();
        }
        int saved;
    };

    void EngineParallelFor(benchmark::State& state)
    {
        const int cores = int(state.range(0));
        ScopedWorkers workers(cores);
        std::vector<float> output(kLoopIndices);
        LoopData data;
        data.output = output.data();
        const int jobs = ConfigureBlockRanges(data.ranges, kLoopIndices, CalculateJobCountWithMinIndicesPerJob(kLoopIndices, 1024));
        for (auto _ : state)
        {
            JobFence fence;
            ScheduleJobForEachInternal(fence, LoopJob, &data, jobs, nullptr, kNormalJobPriority);
            SyncFenceNoWorkSteal(fence);
            benchmark::DoNotOptimize(output.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLoopIndices));
    }

    void TbbParallelFor(benchmark::State& state)
    {
        const int cores = int(state.range(0));
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(cores));
        tbb::task_arena arena(cores);
        std::vector<float> output(kLoopIndices);
        for (auto _ : state)
        {
            arena.execute([&] {
                tbb::parallel_for(tbb::blocked_range<size_t>(0, kLoopIndices, 1024), [&](const tbb::blocked_range<size_t>& range) {
                    for (size_t i = range.begin(); i < range.end(); ++i)
                        output[i] = WorkOn(i);
                });
            });
            benchmark::DoNotOptimize(output.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLoopIndices));
    }

    void CoreCounts(benchmark::internal::Benchmark* benchmark)
    {
        const int all = LogicalCores();
        for (int cores : { 1, 2, 4 })
        {
            if (cores < all)
                benchmark->Arg(cores);
        }
        benchmark->Arg(all);
    }
}

BENCHMARK(EngineScheduleAndSync)->UseRealTime();
BENCHMARK(EngineOneJobScheduleAndSync)->UseRealTime();
BENCHMARK(TbbTaskGroupOneRunAndWait)->UseRealTime();
BENCHMARK(EngineDispatcherScheduleAndSync)->UseRealTime();
BENCHMARK(TbbTaskGroupRunAndWait)->UseRealTime();
BENCHMARK(EngineForEachScheduleAndSync)->UseRealTime();
BENCHMARK(TbbParallelForGrainOne)->UseRealTime();
BENCHMARK(EngineParallelFor)->Apply(CoreCounts)->UseRealTime();
BENCHMARK(TbbParallelFor)->Apply(CoreCounts)->UseRealTime();

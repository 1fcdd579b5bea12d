// How closely frames start on their deadline at a target of 120 frames per
// second on the real clock: the time manager's sleep-then-spin wait against
// a plain std::this_thread::sleep_until loop. Each iteration is one frame;
// the counters give the mean and the largest distance of a frame interval
// from 1/120 s, in microseconds.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Input/FramePacing.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Profiler/TimeHelper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <math.h>
#include <thread>

namespace
{
    const int kTargetFrameRate = 120;

    struct IntervalStatistics
    {
        double sum = 0.0;
        double largest = 0.0;
        int64_t count = 0;

        void Add(double interval)
        {
            const double error = fabs(interval - 1.0 / kTargetFrameRate);
            sum += error;
            largest = error > largest ? error : largest;
            ++count;
        }

        void Report(benchmark::State& state) const
        {
            state.counters["mean_error_us"] = count > 0 ? sum / double(count) * 1e6 : 0.0;
            state.counters["max_error_us"] = largest * 1e6;
        }
    };

    const double kFrameWorkSeconds = 0.0005;

    void SpendFrameWork()
    {
        const double start = GetTimeSinceStartup();
        while (GetTimeSinceStartup() - start < kFrameWorkSeconds)
        {
        }
    }

    void TimeManagerSleepToTarget(benchmark::State& state)
    {
        const int previousTarget = GetTargetFrameRate();
        SetTargetFrameRate(kTargetFrameRate);
        TimeManager* timeManager = CreateObjectFromCode<TimeManager>();
        timeManager->ResetTime(true);
        timeManager->Sync(TimeManager::kSyncUpdateTime);
        IntervalStatistics statistics;
        for (auto _ : state)
        {
            // A frame's own work: a frame that took no time at all reads as
            // a player stopped in a debugger, which the pacing does not wait for.
            SpendFrameWork();
            const double previousStart = timeManager->GetFrameStartTime();
            timeManager->Sync(TimeManager::kSyncUpdateTime);
            timeManager->Update();
            statistics.Add(timeManager->GetFrameStartTime() - previousStart);
        }
        statistics.Report(state);
        DestroySingleObject(timeManager);
        SetTargetFrameRate(previousTarget);
    }

    void StdSleepUntil(benchmark::State& state)
    {
        typedef std::chrono::steady_clock Clock;
        const Clock::duration frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kTargetFrameRate));
        Clock::time_point frameStart = Clock::now();
        IntervalStatistics statistics;
        for (auto _ : state)
        {
            SpendFrameWork();
            std::this_thread::sleep_until(frameStart + frame);
            const Clock::time_point now = Clock::now();
            statistics.Add(std::chrono::duration<double>(now - frameStart).count());
            frameStart = now;
        }
        statistics.Report(state);
    }

    BENCHMARK(TimeManagerSleepToTarget)->Iterations(240)->UseRealTime();
    BENCHMARK(StdSleepUntil)->Iterations(240)->UseRealTime();
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "TimeManagerSleepToTarget", "StdSleepUntil" } };
    program.engineClasses = true;
    return RunBenchmarkProgram(argc, argv, program);
}

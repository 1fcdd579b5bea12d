// What a profiler sample costs: a begin-end pair on a marker nobody listens
// to, against an empty loop that does the same pointer traffic, and the same
// pair with an enabled recorder listening.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Profiler/Recorder.h"

#include <benchmark/benchmark.h>

namespace
{
    profiling::Marker gQuietMarker(profiling::kInternal, "Benchmark.Quiet", 0);

    // The marker pointer is laundered every iteration so that neither loop
    // can keep it, or what it points to, in a register.
    void EmptyLoop(benchmark::State& state)
    {
        const profiling::Marker* marker = &gQuietMarker;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(marker);
            benchmark::ClobberMemory();
        }
    }

    void BeginEnd_NothingListening(benchmark::State& state)
    {
        const profiling::Marker* marker = &gQuietMarker;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(marker);
            benchmark::ClobberMemory();
            profiler_begin(marker);
            profiler_end(marker);
        }
    }

    void AutoScope_NothingListening(benchmark::State& state)
    {
        const profiling::Marker* marker = &gQuietMarker;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(marker);
            benchmark::ClobberMemory();
            PROFILER_AUTO(*marker);
        }
    }

    void BeginEnd_EnabledRecorder(benchmark::State& state)
    {
        profiling::ProfilerManager manager(kMemProfiler);
        const profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string("Benchmark.Recorded"), 0);
        profiling::Recorder* recorder = manager.GetOrCreateRecorder(const_cast<profiling::Marker*>(marker));
        int64_t pairs = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(marker);
            benchmark::ClobberMemory();
            profiler_begin(marker);
            profiler_end(marker);
            // As a frame would: keeps the recorder's sums small.
            if (++pairs % 1000 == 0)
                recorder->Reset();
        }
    }
}

BENCHMARK(EmptyLoop);
BENCHMARK(BeginEnd_NothingListening);
BENCHMARK(AutoScope_NothingListening);
BENCHMARK(BeginEnd_EnabledRecorder);

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "BeginEnd_NothingListening", "EmptyLoop" }, { "AutoScope_NothingListening", "EmptyLoop" } };
    return RunBenchmarkProgram(argc, argv, program);
}

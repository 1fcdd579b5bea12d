// Brace and printf-style formatting side by side with fmt and snprintf, on
// the same texts: one integer, a mixed line of reals, integers, text and an
// address, and sixteen integers. Outputs keep their capacity between
// iterations unless the benchmark makes a new string each time.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/Format.h"
#include "Runtime/Core/Format/PrintfFormat.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <stdint.h>
#include <stdio.h>
#include <iterator>
#include <string>

namespace core
{
    // Addresses print as unsigned 64-bit integers, as the engine's suites do.
    void FormatValueTo(core::string& out, void* const& value, core::string_ref format)
    {
        FormatValueTo(out, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)), format);
    }
}

namespace
{
    const size_t kReserve = 1000;

    struct MixedArguments
    {
        double real = 1.234;
        int integer = 42;
        double general = 3.13;
        const char* text = "str";
        void* address = reinterpret_cast<void*>(uintptr_t(1000));
        int last = 88;
    };

    void OneInt_EngineFormatTo(benchmark::State& state)
    {
        core::string out;
        out.reserve(kReserve);
        int value = 42;
        for (auto _ : state)
        {
            out.resize(0);
            benchmark::DoNotOptimize(value);
            core::FormatTo(out, "{0}", value);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(OneInt_EngineFormatTo);

    void OneInt_FmtFormatTo(benchmark::State& state)
    {
        std::string out;
        out.reserve(kReserve);
        int value = 42;
        for (auto _ : state)
        {
            out.clear();
            benchmark::DoNotOptimize(value);
            fmt::format_to(std::back_inserter(out), "{}", value);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(OneInt_FmtFormatTo);

    void OneInt_EngineFormatBuffer(benchmark::State& state)
    {
        char buffer[64];
        int value = 42;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(FormatBuffer(buffer, sizeof(buffer), "%d", value));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(OneInt_EngineFormatBuffer);

    void OneInt_Snprintf(benchmark::State& state)
    {
        char buffer[64];
        int value = 42;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(snprintf(buffer, sizeof(buffer), "%d", value));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(OneInt_Snprintf);

    void Mixed_EngineFormatTo(benchmark::State& state)
    {
        core::string out;
        out.reserve(kReserve);
        MixedArguments a;
        for (auto _ : state)
        {
            out.resize(0);
            benchmark::DoNotOptimize(a);
            core::FormatTo(out, "{0:F10}:{1:D4}:{2}:{3}:0x{4:X8}:{5}:%", a.real, a.integer, a.general, a.text, a.address, a.last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(Mixed_EngineFormatTo);

    void Mixed_FmtFormatTo(benchmark::State& state)
    {
        std::string out;
        out.reserve(kReserve);
        MixedArguments a;
        for (auto _ : state)
        {
            out.clear();
            benchmark::DoNotOptimize(a);
            fmt::format_to(std::back_inserter(out), "{:.10f}:{:04}:{}:{}:0x{:08X}:{}:%", a.real, a.integer, a.general, a.text,
                reinterpret_cast<uintptr_t>(a.address), a.last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(Mixed_FmtFormatTo);

    void Mixed_EngineFormatBuffer(benchmark::State& state)
    {
        char buffer[256];
        MixedArguments a;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(FormatBuffer(buffer, sizeof(buffer), "%.10f:%04d:%g:%s:0x%08lX:%d:%%", a.real, a.integer, a.general,
                a.text, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a.address)), a.last));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(Mixed_EngineFormatBuffer);

    void Mixed_Snprintf(benchmark::State& state)
    {
        char buffer[256];
        MixedArguments a;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(snprintf(buffer, sizeof(buffer), "%.10f:%04d:%g:%s:0x%08lX:%d:%%", a.real, a.integer, a.general, a.text,
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a.address)), a.last));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(Mixed_Snprintf);

    void SixteenInts_EngineFormatTo(benchmark::State& state)
    {
        core::string out;
        out.reserve(kReserve);
        int last = 15;
        for (auto _ : state)
        {
            out.resize(0);
            benchmark::DoNotOptimize(last);
            core::FormatTo(out, "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(SixteenInts_EngineFormatTo);

    void SixteenInts_FmtFormatTo(benchmark::State& state)
    {
        std::string out;
        out.reserve(kReserve);
        int last = 15;
        for (auto _ : state)
        {
            out.clear();
            benchmark::DoNotOptimize(last);
            fmt::format_to(std::back_inserter(out), "{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(SixteenInts_FmtFormatTo);

    void SixteenInts_Snprintf(benchmark::State& state)
    {
        char buffer[256];
        int last = 15;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(last);
            benchmark::DoNotOptimize(
                snprintf(buffer, sizeof(buffer), "%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, last));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(SixteenInts_Snprintf);

    // A new string every iteration: the engine's temporary label against
    // the standard string's heap.
    void NewString_EngineFormat(benchmark::State& state)
    {
        MixedArguments a;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(a);
            const core::string out = core::Format("{0:F10}:{1:D4}:{2}:{3}:0x{4:X8}:{5}:%", a.real, a.integer, a.general, a.text, a.address, a.last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(NewString_EngineFormat);

    void NewString_FmtFormat(benchmark::State& state)
    {
        MixedArguments a;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(a);
            const std::string out = fmt::format("{:.10f}:{:04}:{}:{}:0x{:08X}:{}:%", a.real, a.integer, a.general, a.text,
                reinterpret_cast<uintptr_t>(a.address), a.last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(NewString_FmtFormat);

    void NewString_EngineFormatString(benchmark::State& state)
    {
        MixedArguments a;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(a);
            const core::string out = FormatString("%.10f:%04d:%g:%s:0x%08lX:%d:%%", a.real, a.integer, a.general, a.text,
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a.address)), a.last);
            benchmark::DoNotOptimize(out.data());
        }
    }
    BENCHMARK(NewString_EngineFormatString);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_EngineFormatString", "_FmtFormat" }, { "_EngineFormatBuffer", "_Snprintf" }, { "_EngineFormat", "_FmtFormat" }, { "_EngineFormatTo", "_Snprintf" } };
    return RunBenchmarkProgram(argc, argv, program);
}

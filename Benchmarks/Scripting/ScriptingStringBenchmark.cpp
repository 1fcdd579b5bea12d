// The string argument of an internal call to UTF-8: the engine's conversion
// (no runtime call for short ASCII text) against the runtime's own
// conversion with its free, and against utfcpp's utf16to8 into a
// std::string. The real runtime is started through the layer. After the
// runs the times are printed as ratios to the engine's conversion.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"

#include <benchmark/benchmark.h>
#include <utf8.h>

#include <stdio.h>

#include <iterator>
#include <map>
#include <string>

namespace
{
    const char kText[] = "OnTriggerEnter2D_PlayerCharacter"; // 32 ASCII characters

    MonoString* Text()
    {
        static MonoString* text = MonoLayerRuntime().domain != nullptr ? mono_string_new_wrapper(kText) : nullptr;
        return text;
    }

    void EngineIcallStringToUtf8(benchmark::State& state)
    {
        if (Text() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            core::string utf8 = scripting_icall_string_to_utf8(Text());
            benchmark::DoNotOptimize(utf8.data());
        }
    }
    BENCHMARK(EngineIcallStringToUtf8);

    void RuntimeStringToUtf8AndFree(benchmark::State& state)
    {
        if (Text() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            char* const utf8 = mono_string_to_utf8(Text());
            benchmark::DoNotOptimize(utf8);
            mono_ozmar_g_free(utf8);
        }
    }
    BENCHMARK(RuntimeStringToUtf8AndFree);

    void UtfcppUtf16To8(benchmark::State& state)
    {
        if (Text() == nullptr)
            return state.SkipWithError("no runtime");
        ScriptingStringPtr text = Text();
        const UTF16* const units = scripting_string_chars(text);
        const int32_t length = scripting_string_length(text);
        for (auto _ : state)
        {
            std::string utf8;
            utf8::utf16to8(units, units + length, std::back_inserter(utf8));
            benchmark::DoNotOptimize(utf8.data());
        }
    }
    BENCHMARK(UtfcppUtf16To8);

    // Each run's processor time over the engine's (the machine is shared,
    // so wall time says less).
    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        for (const auto& entry : reporter.Times())
        {
            const double ratio = reporter.Ratio(entry.first, "EngineIcallStringToUtf8");
            if (ratio > 0)
                printf("%-32s %6.2fx the engine's processor time\n", entry.first.c_str(), ratio);
        }
    }
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "EngineIcallStringToUtf8", "RuntimeStringToUtf8AndFree" }, { "EngineIcallStringToUtf8", "UtfcppUtf16To8" } };
    program.processorTime = true;
    program.printRatios = PrintRatios;
    return RunBenchmarkProgram(argc, argv, program);
}

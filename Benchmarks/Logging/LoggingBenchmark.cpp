// What one log line and one native stack trace cost. Log lines: the engine's
// entry and console writer against spdlog and plain stdio, each formatting one
// line and flushing it to /dev/null. Stack traces: capturing the addresses and
// making the text, against glibc's backtrace and backtrace_symbols.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Diagnostics/LinuxBacktrace.h"
#include "Runtime/Diagnostics/Stacktrace.h"
#include "Runtime/Logging/LogConsole.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>

namespace
{
    const int kFrames = 128;

    // Every capture walks the same depth: a few frames of recursion below
    // the benchmark loop.
    template<typename Walk>
    __attribute__((noinline)) int AtDepth(int depth, Walk& walk)
    {
        if (depth == 0)
            return walk();
        const int result = AtDepth(depth - 1, walk) + 1;
        benchmark::DoNotOptimize(result);
        return result;
    }
    const int kDepth = 16;

    void LogLine_DebugStringToFile(benchmark::State& state)
    {
        SetStackTraceLogType(LogType_Log, kStackTraceLogNone);
        for (auto _ : state)
            DebugStringToFile("Test message", "./Benchmarks/Logging/LoggingBenchmark.cpp", 42, -1, kLog);
    }

    void LogLine_DebugStringToFileWithLocation(benchmark::State& state)
    {
        SetStackTraceLogType(LogType_Error, kStackTraceLogScriptOnly);
        for (auto _ : state)
            DebugStringToFile("Test message", "./Benchmarks/Logging/LoggingBenchmark.cpp", 42, -1, kError);
    }

    void LogLine_DebugStringToFileWithFullTrace(benchmark::State& state)
    {
        SetStackTraceLogType(LogType_Log, kStackTraceLogFull);
        auto log = []() {
            DebugStringToFile("Test message", "./Benchmarks/Logging/LoggingBenchmark.cpp", 42, -1, kLog);
            return 0;
        };
        for (auto _ : state)
            AtDepth(kDepth, log);
        SetStackTraceLogType(LogType_Log, kStackTraceLogNone);
    }

    void LogLine_printf_console(benchmark::State& state)
    {
        int value = 0;
        for (auto _ : state)
            printf_console("Test message %d\n", ++value);
    }

    void LogLine_spdlog(benchmark::State& state)
    {
        auto logger = spdlog::basic_logger_st("benchmark", "/dev/null", true);
        logger->set_pattern("%v");
        logger->flush_on(spdlog::level::info);
        int value = 0;
        for (auto _ : state)
            logger->info("Test message {}", ++value);
        spdlog::drop("benchmark");
    }

    void LogLine_fprintf(benchmark::State& state)
    {
        FILE* file = fopen("/dev/null", "w");
        int value = 0;
        for (auto _ : state)
        {
            fprintf(file, "Test message %d\n", ++value);
            fflush(file);
        }
        fclose(file);
    }

    void Capture_LinuxBacktrace(benchmark::State& state)
    {
        void* frames[kFrames];
        auto walk = [&frames]() { return LinuxBacktrace::backtrace(frames, kFrames); };
        for (auto _ : state)
            benchmark::DoNotOptimize(AtDepth(kDepth, walk));
    }

    void Capture_glibc_backtrace(benchmark::State& state)
    {
        void* frames[kFrames];
        auto walk = [&frames]() { return backtrace(frames, kFrames); };
        for (auto _ : state)
            benchmark::DoNotOptimize(AtDepth(kDepth, walk));
    }

    void Text_GetStacktrace(benchmark::State& state)
    {
        auto walk = []() {
            const core::string text = GetStacktrace(0);
            benchmark::DoNotOptimize(text.c_str());
            return int(text.size());
        };
        for (auto _ : state)
            benchmark::DoNotOptimize(AtDepth(kDepth, walk));
    }

    void Text_glibc_backtrace_symbols(benchmark::State& state)
    {
        auto walk = []() {
            void* frames[kFrames];
            const int count = backtrace(frames, kFrames);
            char** names = backtrace_symbols(frames, count);
            benchmark::DoNotOptimize(names);
            free(names);
            return count;
        };
        for (auto _ : state)
            benchmark::DoNotOptimize(AtDepth(kDepth, walk));
    }
}

BENCHMARK(LogLine_DebugStringToFile);
BENCHMARK(LogLine_DebugStringToFileWithLocation);
BENCHMARK(LogLine_DebugStringToFileWithFullTrace);
BENCHMARK(LogLine_printf_console);
BENCHMARK(LogLine_spdlog);
BENCHMARK(LogLine_fprintf);
BENCHMARK(Capture_LinuxBacktrace);
BENCHMARK(Capture_glibc_backtrace);
BENCHMARK(Text_GetStacktrace);
BENCHMARK(Text_glibc_backtrace_symbols);

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "LogLine_printf_console", "LogLine_spdlog" }, { "LogLine_printf_console", "LogLine_fprintf" },
        { "LogLine_DebugStringToFile", "LogLine_spdlog" }, { "Capture_LinuxBacktrace", "Capture_glibc_backtrace" },
        { "Text_GetStacktrace", "Text_glibc_backtrace_symbols" } };
    // The engine's console goes to /dev/null, and with it standard output;
    // the results are reported on standard error.
    program.reportOnStandardError = true;
    program.setUp = []() {
        LogOutputToSpecificFile("/dev/null", false);
        return true;
    };
    return RunBenchmarkProgram(argc, argv, program);
}

// Building a check-failure text: the test framework's MemoryOutStream against
// std::ostringstream and fmt's memory buffer, for the same mix of values.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "External/UnitTest++/src/MemoryOutStream.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sstream>

namespace
{
    const int kExpected = 123456;
    const float kActual = 3.1415f;
    const unsigned long kCount = 53124;

    void MemoryOutStream_FailureText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            UnitTest::MemoryOutStream stream(256);
            stream << "Expected " << kExpected << " +/- " << kActual << " but was " << kCount;
            benchmark::DoNotOptimize(stream.GetText());
        }
    }
    BENCHMARK(MemoryOutStream_FailureText);

    void ostringstream_FailureText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            std::ostringstream stream;
            stream << "Expected " << kExpected << " +/- " << kActual << " but was " << kCount;
            std::string text = stream.str();
            benchmark::DoNotOptimize(text.data());
        }
    }
    BENCHMARK(ostringstream_FailureText);

    void fmt_memory_buffer_FailureText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            fmt::memory_buffer buffer;
            fmt::format_to(std::back_inserter(buffer), "Expected {} +/- {:f}f but was {}", kExpected, kActual, kCount);
            buffer.push_back('\0');
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    BENCHMARK(fmt_memory_buffer_FailureText);

    // Long texts exercise the growth policy.
    void MemoryOutStream_LongText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            UnitTest::MemoryOutStream stream(256);
            for (int i = 0; i < 256; ++i)
                stream << i << ' ';
            benchmark::DoNotOptimize(stream.GetText());
        }
    }
    BENCHMARK(MemoryOutStream_LongText);

    void ostringstream_LongText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            std::ostringstream stream;
            for (int i = 0; i < 256; ++i)
                stream << i << ' ';
            std::string text = stream.str();
            benchmark::DoNotOptimize(text.data());
        }
    }
    BENCHMARK(ostringstream_LongText);

    void fmt_memory_buffer_LongText(benchmark::State& state)
    {
        for (auto _ : state)
        {
            fmt::memory_buffer buffer;
            for (int i = 0; i < 256; ++i)
                fmt::format_to(std::back_inserter(buffer), "{} ", i);
            buffer.push_back('\0');
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    BENCHMARK(fmt_memory_buffer_LongText);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "MemoryOutStream_", "ostringstream_" }, { "MemoryOutStream_", "fmt_memory_buffer_" } };
    return RunBenchmarkProgram(argc, argv, program);
}

// dynamic_array against std::vector: appending with and without a reserve,
// value-initialised resizing, copying and appending a range. Both allocate
// through the engine's memory manager, which serves the global allocation too.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>

#include <stdint.h>
#include <vector>

namespace
{
    // The few calls where the two containers differ.
    template<typename T>
    struct Engine
    {
        typedef dynamic_array<T> Container;
        static Container Make() { return Container(kMemDynamicArray); }
        static void Resize(Container& c, size_t n) { c.resize_initialized(n); }
        static void Append(Container& c, const T* first, const T* last) { c.insert(c.end(), first, last); }
    };

    template<typename T>
    struct Standard
    {
        typedef std::vector<T> Container;
        static Container Make() { return Container(); }
        static void Resize(Container& c, size_t n) { c.resize(n); }
        static void Append(Container& c, const T* first, const T* last) { c.insert(c.end(), first, last); }
    };

    template<typename Traits>
    void PushBack(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        for (auto _ : state)
        {
            typename Traits::Container c = Traits::Make();
            for (size_t i = 0; i < count; ++i)
                c.push_back(uint32_t(i));
            benchmark::DoNotOptimize(c.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }
    BENCHMARK_TEMPLATE(PushBack, Engine<uint32_t>)->Arg(16)->Arg(4096);
    BENCHMARK_TEMPLATE(PushBack, Standard<uint32_t>)->Arg(16)->Arg(4096);

    template<typename Traits>
    void PushBackReserved(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        typename Traits::Container c = Traits::Make();
        c.reserve(count);
        for (auto _ : state)
        {
            Traits::Resize(c, 0);
            for (size_t i = 0; i < count; ++i)
                c.push_back(uint32_t(i));
            benchmark::DoNotOptimize(c.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }
    BENCHMARK_TEMPLATE(PushBackReserved, Engine<uint32_t>)->Arg(4096);
    BENCHMARK_TEMPLATE(PushBackReserved, Standard<uint32_t>)->Arg(4096);

    template<typename Traits>
    void PushBackStrings(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        const core::string value("a string too long for the inline buffer");
        for (auto _ : state)
        {
            typename Traits::Container c = Traits::Make();
            for (size_t i = 0; i < count; ++i)
                c.push_back(value);
            benchmark::DoNotOptimize(c.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }
    BENCHMARK_TEMPLATE(PushBackStrings, Engine<core::string>)->Arg(256);
    BENCHMARK_TEMPLATE(PushBackStrings, Standard<core::string>)->Arg(256);

    template<typename Traits>
    void ResizeInitialized(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        for (auto _ : state)
        {
            typename Traits::Container c = Traits::Make();
            Traits::Resize(c, count);
            benchmark::DoNotOptimize(c.data());
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * sizeof(uint32_t)));
    }
    BENCHMARK_TEMPLATE(ResizeInitialized, Engine<uint32_t>)->Arg(4096);
    BENCHMARK_TEMPLATE(ResizeInitialized, Standard<uint32_t>)->Arg(4096);

    template<typename Traits>
    void Copy(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        typename Traits::Container source = Traits::Make();
        Traits::Resize(source, count);
        for (auto _ : state)
        {
            typename Traits::Container copy(source);
            benchmark::DoNotOptimize(copy.data());
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * sizeof(uint32_t)));
    }
    BENCHMARK_TEMPLATE(Copy, Engine<uint32_t>)->Arg(4096);
    BENCHMARK_TEMPLATE(Copy, Standard<uint32_t>)->Arg(4096);

    template<typename Traits>
    void AppendRange(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        std::vector<uint32_t> chunk(64, 7u);
        for (auto _ : state)
        {
            typename Traits::Container c = Traits::Make();
            for (size_t appended = 0; appended < count; appended += chunk.size())
                Traits::Append(c, chunk.data(), chunk.data() + chunk.size());
            benchmark::DoNotOptimize(c.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }
    BENCHMARK_TEMPLATE(AppendRange, Engine<uint32_t>)->Arg(4096);
    BENCHMARK_TEMPLATE(AppendRange, Standard<uint32_t>)->Arg(4096);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine<", "Standard<" } };
    return RunBenchmarkProgram(argc, argv, program);
}

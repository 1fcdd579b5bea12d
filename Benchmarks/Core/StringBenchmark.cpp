// The engine string against std::string: appending, searching and comparing
// the same texts. Both allocate through the engine's memory manager, which
// serves the global allocation too.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    const char kWord[] = "alamakota, "; // 11 characters

    // A text of the given length that holds the needle only at its end.
    template<typename TString>
    TString MakeHaystack(size_t length, const char* needle)
    {
        TString text;
        while (text.size() + 11 < length)
            text.append(kWord);
        text.append(needle);
        return text;
    }

    template<typename TString>
    void Append(benchmark::State& state)
    {
        const size_t pieces = size_t(state.range(0));
        for (auto _ : state)
        {
            TString text;
            for (size_t i = 0; i < pieces; ++i)
                text.append(kWord, 11);
            benchmark::DoNotOptimize(text.data());
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pieces) * 11);
    }
    BENCHMARK_TEMPLATE(Append, core::string)->Arg(1)->Arg(16)->Arg(256);
    BENCHMARK_TEMPLATE(Append, std::string)->Arg(1)->Arg(16)->Arg(256);

    template<typename TString>
    void Find(benchmark::State& state)
    {
        const TString text = MakeHaystack<TString>(size_t(state.range(0)), "needle");
        for (auto _ : state)
        {
            size_t position = text.find("needle");
            benchmark::DoNotOptimize(position);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    }
    BENCHMARK_TEMPLATE(Find, core::string)->Arg(64)->Arg(4096);
    BENCHMARK_TEMPLATE(Find, std::string)->Arg(64)->Arg(4096);

    template<typename TString>
    void FindFirstOf(benchmark::State& state)
    {
        const TString text = MakeHaystack<TString>(size_t(state.range(0)), "?");
        for (auto _ : state)
        {
            size_t position = text.find_first_of("?!;");
            benchmark::DoNotOptimize(position);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    }
    BENCHMARK_TEMPLATE(FindFirstOf, core::string)->Arg(4096);
    BENCHMARK_TEMPLATE(FindFirstOf, std::string)->Arg(4096);

    template<typename TString>
    void CompareEqual(benchmark::State& state)
    {
        const TString a = MakeHaystack<TString>(size_t(state.range(0)), "end");
        const TString b = a;
        for (auto _ : state)
        {
            int result = a.compare(b);
            benchmark::DoNotOptimize(result);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
    }
    BENCHMARK_TEMPLATE(CompareEqual, core::string)->Arg(16)->Arg(256)->Arg(4096);
    BENCHMARK_TEMPLATE(CompareEqual, std::string)->Arg(16)->Arg(256)->Arg(4096);

    // Differs only in the last character.
    template<typename TString>
    void CompareLastDiffers(benchmark::State& state)
    {
        const TString a = MakeHaystack<TString>(size_t(state.range(0)), "end");
        const TString b = MakeHaystack<TString>(size_t(state.range(0)), "enD");
        for (auto _ : state)
        {
            int result = a.compare(b);
            benchmark::DoNotOptimize(result);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
    }
    BENCHMARK_TEMPLATE(CompareLastDiffers, core::string)->Arg(256)->Arg(4096);
    BENCHMARK_TEMPLATE(CompareLastDiffers, std::string)->Arg(256)->Arg(4096);

    template<typename TString>
    void EqualityWithLiteral(benchmark::State& state)
    {
        const TString text("GameObject");
        for (auto _ : state)
        {
            bool equal = text == "GameObject";
            benchmark::DoNotOptimize(equal);
        }
    }
    BENCHMARK_TEMPLATE(EqualityWithLiteral, core::string);
    BENCHMARK_TEMPLATE(EqualityWithLiteral, std::string);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "<core::string>", "<std::string>" } };
    return RunBenchmarkProgram(argc, argv, program);
}

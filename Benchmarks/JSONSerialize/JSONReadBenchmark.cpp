// The JSON reader parsing and reading the 400,000-integer document
// {"arr":[0,1,...]}: the text is parsed, then the array is read as a whole
// into a dynamic_array of int, as a container field is. Peers: RapidJSON's Document used directly (parse, then walk the
// array), simdjson's on-demand parser and nlohmann-json (parse, then walk).
// After the runs the times are printed as ratios to each peer.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

namespace
{
    const int kArraySize = 400000;

    std::string* gText;

    void MakeText()
    {
        gText = new std::string("{\"arr\":[0");
        for (int value = 1; value < kArraySize; ++value)
            *gText += "," + std::to_string(value);
        *gText += "]}";
    }

    void LargeArray_Engine(benchmark::State& state)
    {
        for (auto _ : state)
        {
            JSONRead reader(gText->c_str(), kNoTransferInstructionFlags);
            dynamic_array<int> values;
            reader.Transfer(values, "arr");
            int64_t sum = 0;
            for (int value : values)
                sum += value;
            benchmark::DoNotOptimize(sum);
        }
    }

    void LargeArray_RapidJSON(benchmark::State& state)
    {
        for (auto _ : state)
        {
            Ozmar::rapidjson::Document document;
            document.Parse<Ozmar::rapidjson::kParseNanAndInfFlag>(gText->c_str());
            int64_t sum = 0;
            for (const auto& element : document["arr"].GetArray())
                sum += element.GetInt();
            benchmark::DoNotOptimize(sum);
        }
    }

    void LargeArray_Simdjson(benchmark::State& state)
    {
        simdjson::ondemand::parser parser;
        const simdjson::padded_string text(*gText);
        for (auto _ : state)
        {
            simdjson::ondemand::document document = parser.iterate(text);
            int64_t sum = 0;
            for (int64_t value : document["arr"].get_array())
                sum += value;
            benchmark::DoNotOptimize(sum);
        }
    }

    void LargeArray_Nlohmann(benchmark::State& state)
    {
        for (auto _ : state)
        {
            const nlohmann::json document = nlohmann::json::parse(*gText);
            int64_t sum = 0;
            for (const auto& element : document["arr"])
                sum += element.get<int>();
            benchmark::DoNotOptimize(sum);
        }
    }

    BENCHMARK(LargeArray_Engine)->Unit(benchmark::kMillisecond);
    BENCHMARK(LargeArray_RapidJSON)->Unit(benchmark::kMillisecond);
    BENCHMARK(LargeArray_Simdjson)->Unit(benchmark::kMillisecond);
    BENCHMARK(LargeArray_Nlohmann)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_Engine", "_RapidJSON" }, { "_Engine", "_Simdjson" }, { "_Engine", "_Nlohmann" } };
    program.setUp = []() {
        MakeText();
        return true;
    };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("400,000-integer document, JSON reader time / RapidJSON Document time: %.2f\n", reporter.Ratio("LargeArray_Engine", "LargeArray_RapidJSON"));
        printf("400,000-integer document, JSON reader time / simdjson time: %.2f\n", reporter.Ratio("LargeArray_Engine", "LargeArray_Simdjson"));
        printf("400,000-integer document, JSON reader time / nlohmann-json time: %.2f\n", reporter.Ratio("LargeArray_Engine", "LargeArray_Nlohmann"));
    };
    program.tearDown = []() { delete gText; };
    return RunBenchmarkProgram(argc, argv, program);
}

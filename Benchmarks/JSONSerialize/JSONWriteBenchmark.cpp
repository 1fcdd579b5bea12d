// The JSON writer on two documents, built and printed compact: an array of
// 400,000 integers under one member, and an object of 1,000 integer members.
// Peers: RapidJSON's writer used directly (no document, printing as the
// values come: the floor of what the writer's printing costs) and
// nlohmann-json building its own document and dumping it. After the runs the
// times are printed as ratios to both peers.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/stringbuffer.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace
{
    const int kArraySize = 400000;
    const int kMemberCount = 1000;

    dynamic_array<int>* gArray;
    std::vector<std::string>* gMemberNames;

    void MakeInputs()
    {
        gArray = new dynamic_array<int>();
        for (int i = 0; i < kArraySize; ++i)
            gArray->push_back(i);
        gMemberNames = new std::vector<std::string>();
        for (int i = 0; i < kMemberCount; ++i)
            gMemberNames->push_back("member" + std::to_string(i));
    }

    void LargeArray_Engine(benchmark::State& state)
    {
        for (auto _ : state)
        {
            JSONWrite writer;
            writer.Transfer(*gArray, "arr");
            core::string text(kMemString);
            writer.OutputToString(text, false);
            benchmark::DoNotOptimize(text.data());
        }
    }

    void LargeArray_RapidJSON(benchmark::State& state)
    {
        for (auto _ : state)
        {
            Ozmar::rapidjson::StringBuffer buffer;
            Ozmar::rapidjson::Writer<Ozmar::rapidjson::StringBuffer> writer(buffer);
            writer.StartObject();
            writer.Key("arr");
            writer.StartArray();
            for (int value : *gArray)
                writer.Int(value);
            writer.EndArray();
            writer.EndObject();
            benchmark::DoNotOptimize(buffer.GetString());
        }
    }

    void LargeArray_Nlohmann(benchmark::State& state)
    {
        for (auto _ : state)
        {
            nlohmann::json document;
            nlohmann::json& array = document["arr"];
            array = nlohmann::json::array();
            for (int value : *gArray)
                array.push_back(value);
            std::string text = document.dump();
            benchmark::DoNotOptimize(text.data());
        }
    }

    void ManyMembers_Engine(benchmark::State& state)
    {
        for (auto _ : state)
        {
            JSONWrite writer;
            for (int i = 0; i < kMemberCount; ++i)
                writer.Transfer(i, (*gMemberNames)[i].c_str());
            core::string text(kMemString);
            writer.OutputToString(text, false);
            benchmark::DoNotOptimize(text.data());
        }
    }

    void ManyMembers_RapidJSON(benchmark::State& state)
    {
        for (auto _ : state)
        {
            Ozmar::rapidjson::StringBuffer buffer;
            Ozmar::rapidjson::Writer<Ozmar::rapidjson::StringBuffer> writer(buffer);
            writer.StartObject();
            for (int i = 0; i < kMemberCount; ++i)
            {
                const std::string& name = (*gMemberNames)[i];
                writer.Key(name.c_str(), static_cast<Ozmar::rapidjson::SizeType>(name.size()));
                writer.Int(i);
            }
            writer.EndObject();
            benchmark::DoNotOptimize(buffer.GetString());
        }
    }

    void ManyMembers_Nlohmann(benchmark::State& state)
    {
        for (auto _ : state)
        {
            nlohmann::json document = nlohmann::json::object();
            for (int i = 0; i < kMemberCount; ++i)
                document[(*gMemberNames)[i]] = i;
            std::string text = document.dump();
            benchmark::DoNotOptimize(text.data());
        }
    }

    BENCHMARK(LargeArray_Engine)->Unit(benchmark::kMillisecond);
    BENCHMARK(LargeArray_RapidJSON)->Unit(benchmark::kMillisecond);
    BENCHMARK(LargeArray_Nlohmann)->Unit(benchmark::kMillisecond);
    BENCHMARK(ManyMembers_Engine)->Unit(benchmark::kMicrosecond);
    BENCHMARK(ManyMembers_RapidJSON)->Unit(benchmark::kMicrosecond);
    BENCHMARK(ManyMembers_Nlohmann)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_Engine", "_RapidJSON" }, { "_Engine", "_Nlohmann" } };
    program.setUp = []() {
        MakeInputs();
        return true;
    };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("400,000-integer array, JSON writer time / RapidJSON writer time: %.2f\n", reporter.Ratio("LargeArray_Engine", "LargeArray_RapidJSON"));
        printf("400,000-integer array, JSON writer time / nlohmann-json time: %.2f\n", reporter.Ratio("LargeArray_Engine", "LargeArray_Nlohmann"));
        printf("1,000-member object, JSON writer time / RapidJSON writer time: %.2f\n", reporter.Ratio("ManyMembers_Engine", "ManyMembers_RapidJSON"));
        printf("1,000-member object, JSON writer time / nlohmann-json time: %.2f\n", reporter.Ratio("ManyMembers_Engine", "ManyMembers_Nlohmann"));
    };
    program.tearDown = []() {
        delete gMemberNames;
        delete gArray;
    };
    return RunBenchmarkProgram(argc, argv, program);
}

// The streamed reader on a stream of 10^5 mixed objects (one holding a
// 10^4-float array, 100 holding a string, the rest small structs) against
// cereal's binary input archive reading the same structs from its own
// encoding of them, and memcpy of the engine's stream as the roofline. After
// the runs the times are printed as ratios to memcpy and to cereal.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <cereal/archives/binary.hpp>
#include <stdio.h>
#include <string.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

// cereal's forms of the engine containers, found by cereal's own lookup: a
// size tag, then the bytes.
namespace cereal
{
    template<class Archive>
    void save(Archive& archive, const dynamic_array<float>& data)
    {
        archive(cereal::make_size_tag(static_cast<cereal::size_type>(data.size())));
        archive(cereal::binary_data(data.data(), data.size() * sizeof(float)));
    }
    template<class Archive>
    void load(Archive& archive, dynamic_array<float>& data)
    {
        cereal::size_type size = 0;
        archive(cereal::make_size_tag(size));
        data.resize_uninitialized(static_cast<size_t>(size));
        archive(cereal::binary_data(data.data(), data.size() * sizeof(float)));
    }
    template<class Archive>
    void save(Archive& archive, const core::string& data)
    {
        archive(cereal::make_size_tag(static_cast<cereal::size_type>(data.size())));
        archive(cereal::binary_data(data.data(), data.size()));
    }
    template<class Archive>
    void load(Archive& archive, core::string& data)
    {
        cereal::size_type size = 0;
        archive(cereal::make_size_tag(size));
        data.resize(static_cast<size_t>(size));
        archive(cereal::binary_data(data.begin(), data.size()));
    }
}

namespace
{
    const int kObjectCount = 100000;
    const int kFloatCount = 10000;
    const int kStringCount = 100;

    struct SmallStruct
    {
        DECLARE_SERIALIZE(SmallStruct)

        Vector3f position;
        int32_t identifier = 0;
        float weight = 0;

        template<class Archive>
        void serialize(Archive& archive) { archive(position.x, position.y, position.z, identifier, weight); }
    };

    template<class TransferFunction>
    void SmallStruct::Transfer(TransferFunction& transfer)
    {
        TRANSFER(position);
        TRANSFER(identifier);
        TRANSFER(weight);
    }

    // Kind 0: the float array; 1: a string; 2: a small struct.
    struct MixedObject
    {
        DECLARE_SERIALIZE(MixedObject)

        int32_t kind = 0;
        dynamic_array<float> samples;
        core::string name;
        SmallStruct small;
    };

    template<class TransferFunction>
    void MixedObject::Transfer(TransferFunction& transfer)
    {
        TRANSFER(kind);
        if (kind == 0)
            TRANSFER(samples);
        else if (kind == 1)
            TRANSFER(name);
        else
            TRANSFER(small);
    }

    template<class Archive>
    void serialize(Archive& archive, MixedObject& object)
    {
        archive(object.kind);
        if (object.kind == 0)
            archive(object.samples);
        else if (object.kind == 1)
            archive(object.name);
        else
            archive(object.small);
    }

    // Built on first use, freed before the engine shuts down.
    std::vector<MixedObject>* gObjects = nullptr;
    dynamic_array<uint8_t>* gEngineStream = nullptr;
    std::string* gCerealStream = nullptr;

    std::vector<MixedObject>& SourceObjects()
    {
        std::vector<MixedObject>*& objects = gObjects;
        if (objects == nullptr)
        {
            objects = new std::vector<MixedObject>(kObjectCount);
            for (int i = 0; i < kObjectCount; ++i)
            {
                MixedObject& object = (*objects)[i];
                object.kind = i == 0 ? 0 : (i <= kStringCount ? 1 : 2);
                if (object.kind == 0)
                    for (int f = 0; f < kFloatCount; ++f)
                        object.samples.push_back(static_cast<float>(f) * 0.5f);
                else if (object.kind == 1)
                    object.name = core::string("object name number ") + core::string(std::to_string(i).c_str());
                object.small.position = Vector3f(float(i), float(i) + 1, float(i) + 2);
                object.small.identifier = i;
                object.small.weight = float(i) * 0.25f;
            }
        }
        return *objects;
    }

    dynamic_array<uint8_t>& EngineStream()
    {
        dynamic_array<uint8_t>*& bytes = gEngineStream;
        if (bytes == nullptr)
        {
            bytes = new dynamic_array<uint8_t>(kMemTempAlloc);
            WriteTypeToVector(SourceObjects(), bytes);
        }
        return *bytes;
    }

    const std::string& CerealStream()
    {
        std::string*& bytes = gCerealStream;
        if (bytes == nullptr)
        {
            std::ostringstream stream;
            {
                cereal::BinaryOutputArchive archive(stream);
                for (MixedObject& object : SourceObjects())
                    archive(object);
            }
            bytes = new std::string(stream.str());
        }
        return *bytes;
    }

    void StreamedRead_Engine(benchmark::State& state)
    {
        dynamic_array<uint8_t>& bytes = EngineStream();
        std::vector<MixedObject> objects;
        for (auto _ : state)
        {
            MemoryCacheReader cache(bytes);
            StreamedBinaryRead read;
            read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
            read.Transfer(objects, "objects");
            read.GetCachedReader().End();
            benchmark::DoNotOptimize(objects.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    }
    BENCHMARK(StreamedRead_Engine);

    void StreamedRead_Cereal(benchmark::State& state)
    {
        const std::string& bytes = CerealStream();
        std::vector<MixedObject> objects(kObjectCount);
        for (auto _ : state)
        {
            std::istringstream stream(bytes);
            cereal::BinaryInputArchive archive(stream);
            for (MixedObject& object : objects)
                archive(object);
            benchmark::DoNotOptimize(objects.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    }
    BENCHMARK(StreamedRead_Cereal);

    void StreamedRead_Memcpy(benchmark::State& state)
    {
        dynamic_array<uint8_t>& bytes = EngineStream();
        std::vector<uint8_t> destination(bytes.size());
        for (auto _ : state)
        {
            memcpy(destination.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    }
    BENCHMARK(StreamedRead_Memcpy);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_Engine", "_Cereal" }, { "_Engine", "_Memcpy" } };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("streamed read time / memcpy time: %.2f\n", reporter.Ratio("StreamedRead_Engine", "StreamedRead_Memcpy"));
        printf("cereal read time / memcpy time: %.2f\n", reporter.Ratio("StreamedRead_Cereal", "StreamedRead_Memcpy"));
        printf("streamed read time / cereal read time: %.2f\n", reporter.Ratio("StreamedRead_Engine", "StreamedRead_Cereal"));
    };
    program.tearDown = []() {
        delete gCerealStream;
        delete gEngineStream;
        delete gObjects;
    };
    return RunBenchmarkProgram(argc, argv, program);
}

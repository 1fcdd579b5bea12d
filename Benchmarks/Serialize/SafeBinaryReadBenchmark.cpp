// The type-tree-driven reader against the streamed reader on the same data:
// 10^5 mixed objects (one holding a 10^4-float array, 100 holding a string,
// the rest small structs) stored with one field more than the code reads,
// the same objects with their fields asked for in reverse order, and an
// array of 10^4 strings read in order. After the runs the times are printed
// as ratios to the streamed reader's. Besides, 10^5 floats through the fast
// element loop against the same floats stored under another element type
// name (same bytes, read through a converter by the element loop).

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace
{
    const int kObjectCount = 100000;
    const int kFloatCount = 10000;
    const int kStringCount = 100;
    const int kArrayStringCount = 10000;
    const int kLoopFloatCount = 100000;

    struct SmallStruct
    {
        DECLARE_SERIALIZE(SmallStruct)

        Vector3f position;
        int32_t identifier = 0;
        float weight = 0;
    };

    template<class TransferFunction>
    void SmallStruct::Transfer(TransferFunction& transfer)
    {
        TRANSFER(position);
        TRANSFER(identifier);
        TRANSFER(weight);
    }

    // Stored with an extra field at the end; read without it, fields in
    // stored or in reverse order.
    template<bool Stored, bool Reverse>
    struct MixedObject
    {
        static const char* GetTypeString() { return "MixedObject"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            if (Reverse)
            {
                TRANSFER(small);
                TRANSFER(name);
                TRANSFER(samples);
                TRANSFER(kind);
                return;
            }
            TRANSFER(kind);
            TRANSFER(samples);
            TRANSFER(name);
            TRANSFER(small);
            if (Stored)
                TRANSFER(extra);
        }

        int32_t kind = 0;
        dynamic_array<float> samples;
        core::string name;
        SmallStruct small;
        int32_t extra = 0;
    };

    template<class Element>
    struct Holder
    {
        static const char* GetTypeString() { return "Holder"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(elements);
        }

        std::vector<Element> elements;
    };

    typedef Holder<MixedObject<true, false> > StoredObjects;
    typedef Holder<core::string> StoredStrings;

    // A stored form: the tree the writing code generates and its bytes.
    struct StoredData
    {
        StoredData() : tree(kMemTypeTree, false), bytes(kMemTempAlloc) {}

        TypeTree tree;
        dynamic_array<uint8_t> bytes;
    };

    template<class T>
    StoredData* Store(T& value)
    {
        StoredData* data = new StoredData();
        GenerateTypeTreeTransfer generate(data->tree, kNoTransferInstructionFlags, &value, sizeof(T));
        generate.BeginTransfer("Base", T::GetTypeString(), reinterpret_cast<char*>(&value), kNoTransferFlags);
        value.Transfer(generate);
        generate.EndTransfer();
        WriteTypeToVector(value, &data->bytes);
        return data;
    }

    StoredData* gObjects = nullptr;
    StoredData* gStrings = nullptr;
    StoredData* gFloats = nullptr;
    StoredData* gRenamedFloats = nullptr;

    // The stored floats under a name of their own: same bytes, same size.
    const char kRenamedFloatType[] = "Float32";

    bool ReadRenamedFloat(void* destination, SafeBinaryRead& reader)
    {
        reader.TransferBasicData(*static_cast<float*>(destination));
        return true;
    }

    StoredData& Floats(bool renamed)
    {
        StoredData*& data = renamed ? gRenamedFloats : gFloats;
        if (data == nullptr)
        {
            Holder<float> floats;
            for (int i = 0; i < kLoopFloatCount; ++i)
                floats.elements.push_back(static_cast<float>(i) * 0.25f);
            data = Store(floats);
            if (renamed)
            {
                // Base > elements > Array > size, data
                const TypeTreeIterator element = data->tree.Root().Children().Children().Children().Next();
                data->tree.AssignTypeString(element, kRenamedFloatType);
                SafeBinaryRead::RegisterConverter(kRenamedFloatType, "float", &ReadRenamedFloat);
            }
        }
        return *data;
    }

    StoredData& Objects()
    {
        if (gObjects == nullptr)
        {
            StoredObjects objects;
            objects.elements.resize(kObjectCount);
            for (int i = 0; i < kObjectCount; ++i)
            {
                MixedObject<true, false>& object = objects.elements[i];
                object.kind = i == 0 ? 0 : (i <= kStringCount ? 1 : 2);
                if (object.kind == 0)
                    for (int f = 0; f < kFloatCount; ++f)
                        object.samples.push_back(static_cast<float>(f) * 0.5f);
                else if (object.kind == 1)
                    object.name = core::string("object name number ") + core::string(std::to_string(i).c_str());
                object.small.position = Vector3f(float(i), float(i) + 1, float(i) + 2);
                object.small.identifier = i;
                object.extra = -i;
            }
            gObjects = Store(objects);
        }
        return *gObjects;
    }

    StoredData& Strings()
    {
        if (gStrings == nullptr)
        {
            StoredStrings strings;
            for (int i = 0; i < kArrayStringCount; ++i)
                strings.elements.push_back(core::string("string number ") + core::string(std::to_string(i).c_str()));
            gStrings = Store(strings);
        }
        return *gStrings;
    }

    template<class T>
    void SafeRead(StoredData& data, T& value)
    {
        MemoryCacheReader cache(data.bytes);
        SafeBinaryRead read;
        read.Init(data.tree.Root(), 0, static_cast<int64_t>(data.bytes.size()), kNoTransferInstructionFlags, kMemDefault)
            .InitRead(cache, 0, data.bytes.size());
        read.BeginTransfer("Base", T::GetTypeString(), nullptr, true);
        value.Transfer(read);
        read.EndTransfer();
        read.GetCachedReader().End();
    }

    template<class T>
    void StreamedRead(StoredData& data, T& value)
    {
        MemoryCacheReader cache(data.bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, data.bytes.size());
        value.Transfer(read);
        read.GetCachedReader().End();
    }

    template<class T, bool Safe>
    void Read(benchmark::State& state, StoredData& data, int items)
    {
        T value;
        for (auto _ : state)
        {
            if (Safe)
                SafeRead(data, value);
            else
                StreamedRead(data, value);
            benchmark::DoNotOptimize(value.elements.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * items);
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.bytes.size()));
    }

    void SafeRead_Objects(benchmark::State& state) { Read<Holder<MixedObject<false, false> >, true>(state, Objects(), kObjectCount); }
    void SafeRead_ObjectsReverseOrder(benchmark::State& state) { Read<Holder<MixedObject<false, true> >, true>(state, Objects(), kObjectCount); }
    // The streamed reader needs the stored layout itself.
    void StreamedRead_Objects(benchmark::State& state) { Read<StoredObjects, false>(state, Objects(), kObjectCount); }
    void SafeRead_Strings(benchmark::State& state) { Read<StoredStrings, true>(state, Strings(), kArrayStringCount); }
    void StreamedRead_Strings(benchmark::State& state) { Read<StoredStrings, false>(state, Strings(), kArrayStringCount); }
    void SafeRead_FloatsFastLoop(benchmark::State& state) { Read<Holder<float>, true>(state, Floats(false), kLoopFloatCount); }
    void SafeRead_FloatsElementLoop(benchmark::State& state) { Read<Holder<float>, true>(state, Floats(true), kLoopFloatCount); }

    BENCHMARK(SafeRead_Objects);
    BENCHMARK(SafeRead_ObjectsReverseOrder);
    BENCHMARK(StreamedRead_Objects);
    BENCHMARK(SafeRead_Strings);
    BENCHMARK(StreamedRead_Strings);
    BENCHMARK(SafeRead_FloatsFastLoop);
    BENCHMARK(SafeRead_FloatsElementLoop);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "SafeRead_ObjectsReverseOrder", "StreamedRead_Objects" }, { "SafeRead_", "StreamedRead_" },
        { "SafeRead_FloatsElementLoop", "SafeRead_FloatsFastLoop" } };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("safe read time / streamed read time, objects: %.2f\n", reporter.Ratio("SafeRead_Objects", "StreamedRead_Objects"));
        printf("safe read time / streamed read time, objects in reverse field order: %.2f\n",
            reporter.Ratio("SafeRead_ObjectsReverseOrder", "StreamedRead_Objects"));
        printf("safe read time / streamed read time, 10^4 strings: %.2f\n", reporter.Ratio("SafeRead_Strings", "StreamedRead_Strings"));
        printf("element loop time / fast loop time, 10^5 floats: %.2f\n", reporter.Ratio("SafeRead_FloatsElementLoop", "SafeRead_FloatsFastLoop"));
    };
    program.tearDown = []() {
        delete gObjects;
        delete gStrings;
        delete gFloats;
        delete gRenamedFloats;
    };
    return RunBenchmarkProgram(argc, argv, program);
}

// A script object of 64 blittable fields (16 ints, 16 floats, 16 vectors,
// 16 booleans) written and read as every caller transfers it (its class's
// cached queue of field executors), against the native transfer of a C++
// struct with the same fields. Both stream the same bytes; the ratio is
// what the queue over the managed instance costs.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <benchmark/benchmark.h>

#include <stdio.h>

#include <memory>
#include <string>

namespace
{
    const int kFieldsPerKind = 16;

    struct NativeFields
    {
        int32_t i[kFieldsPerKind];
        float f[kFieldsPerKind];
        Vector3f v[kFieldsPerKind];
        uint8_t b[kFieldsPerKind];

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            for (int n = 0; n < kFieldsPerKind; ++n)
                transfer.Transfer(i[n], "i");
            for (int n = 0; n < kFieldsPerKind; ++n)
                transfer.Transfer(f[n], "f");
            for (int n = 0; n < kFieldsPerKind; ++n)
                transfer.Transfer(v[n], "v");
            for (int n = 0; n < kFieldsPerKind; ++n)
                transfer.Transfer(b[n], "b", kAlignBytesFlag);
        }
    };

    // The fixture object, rooted, with the built-in executor tables of the
    // domain and the slot of its class's cached queues.
    struct ScriptObject
    {
        SerializationTesting::ScopedSerializationScripts scripts;
        ScriptingObjectPtr object;
        ScriptingClassPtr klass = nullptr;
        std::unique_ptr<SerializationTesting::ScopedHandle> root; // keeps the object from the collector
        SerializationCache::Data* cacheData = nullptr;

        ~ScriptObject()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }
    };

    // Made on first use, freed before the runtime stops.
    std::unique_ptr<ScriptObject> script;
    bool scriptFailed = false;

    ScriptObject* Script()
    {
        if (script || scriptFailed)
            return script.get();
        std::unique_ptr<ScriptObject> made(new ScriptObject);
        made->klass = made->scripts.loaded ? SerializationTesting::FixtureClass("SixtyFourBlittableFields") : nullptr;
        if (made->klass != nullptr)
            made->object = SerializationTesting::NewInstance(made->klass);
        if (made->object.IsNull())
        {
            scriptFailed = true;
            return nullptr;
        }
        made->root.reset(new SerializationTesting::ScopedHandle(made->object, false));
        ClearTransferFunctionScriptingTraitsCache();
        AddCommonTransferFunctionsToScriptingTraitsCache();
        script = std::move(made);
        return script.get();
    }

    template<class TransferFunction>
    void TransferScript(TransferFunction& transfer, ScriptObject& script)
    {
        TransferScriptingObject(transfer, script.object, script.klass, script.cacheData);
    }

    // 16 ints, 16 floats, 16 vectors and 16 booleans padded to 4 bytes each.
    const size_t kStreamSize = 16 * 4 + 16 * 4 + 16 * 12 + 16 * 4;

    template<class Body>
    void WriteLoop(benchmark::State& state, Body body)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.reserve(kStreamSize);
        for (auto _ : state)
        {
            bytes.resize_uninitialized(0);
            MemoryCacheWriter memoryCache(bytes);
            StreamedBinaryWrite writer;
            CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
            cache.InitWrite(memoryCache);
            body(writer);
            cache.CompleteWriting();
            benchmark::DoNotOptimize(bytes.data());
        }
        if (bytes.size() != kStreamSize)
            state.SkipWithError("unexpected stream size");
    }

    template<class Body>
    void ReadLoop(benchmark::State& state, Body body)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.resize_initialized(kStreamSize, 1);
        for (auto _ : state)
        {
            MemoryCacheReader cache(bytes);
            StreamedBinaryRead reader;
            reader.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
            body(reader);
            if (reader.GetCachedReader().End() != kStreamSize)
                return state.SkipWithError("unexpected stream end");
        }
    }

    void BlittableWrite_NativeStruct(benchmark::State& state)
    {
        NativeFields fields {};
        WriteLoop(state, [&](StreamedBinaryWrite& writer) { fields.Transfer(writer); });
    }
    BENCHMARK(BlittableWrite_NativeStruct);

    void BlittableWrite_ScriptObject(benchmark::State& state)
    {
        ScriptObject* script = Script();
        if (script == nullptr)
            return state.SkipWithError("no runtime or fixture");
        WriteLoop(state, [&](StreamedBinaryWrite& writer) { TransferScript(writer, *script); });
    }
    BENCHMARK(BlittableWrite_ScriptObject);

    void BlittableRead_NativeStruct(benchmark::State& state)
    {
        NativeFields fields {};
        ReadLoop(state, [&](StreamedBinaryRead& reader) { fields.Transfer(reader); });
        benchmark::DoNotOptimize(&fields);
    }
    BENCHMARK(BlittableRead_NativeStruct);

    void BlittableRead_ScriptObject(benchmark::State& state)
    {
        ScriptObject* script = Script();
        if (script == nullptr)
            return state.SkipWithError("no runtime or fixture");
        ReadLoop(state, [&](StreamedBinaryRead& reader) { TransferScript(reader, *script); });
    }
    BENCHMARK(BlittableRead_ScriptObject);

    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        const char* const kinds[] = { "BlittableWrite", "BlittableRead" };
        for (const char* kind : kinds)
        {
            const std::string script = std::string(kind) + "_ScriptObject";
            const double ratio = reporter.Ratio(script, (std::string(kind) + "_NativeStruct").c_str());
            if (ratio > 0)
                printf("%-28s %6.2fx the native struct's processor time\n", script.c_str(), ratio);
        }
    }
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "ScriptObject", "NativeStruct" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = PrintRatios;
    program.tearDown = [] { script.reset(); };
    return RunBenchmarkProgram(argc, argv, program);
}

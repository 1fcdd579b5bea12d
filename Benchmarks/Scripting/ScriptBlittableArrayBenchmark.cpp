// A script object's float[1048576] field written and read through the
// streamed transfer functions by its element executor (as the collection
// command runs it), side by side with a memcpy of the same 4 MiB. The
// executor moves the elements as one block each way: the write streams
// straight from the managed array, the read goes through one temporary
// array and one copy into the managed array. The ratio is of bandwidth.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

namespace
{
    const size_t kElementCount = 1048576;
    const size_t kElementBytes = kElementCount * sizeof(float);
    const size_t kStreamSize = 4 + kElementBytes;

    // The rooted fixture object and the element command of its array field.
    struct ScriptArray
    {
        SerializationTesting::ScopedSerializationScripts scripts;
        ScriptingObjectPtr object;
        std::unique_ptr<SerializationTesting::ScopedHandle> root;
        SerializationCommandArguments arguments {};

        ScriptingArrayPtr Values() const
        {
            return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(SerializationTesting::ReadReferenceField(object, "values").GetBackendPointer()));
        }

        // As the collection command runs it: the field's array in, the
        // array a reader leaves back into the field.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            ArrayInfo arrayInfo;
            arrayInfo.array = Values();
            arrayInfo.count = int32_t(scripting_array_length(arrayInfo.array));
            RuntimeSerializationCommandInfo info;
            info.instance.object = object;
            info.transfer = &transfer;
            info.arrayInfo = &arrayInfo;
            Transfer_Blittable<TransferFunction, true, float>(arguments, info);
            if (arrayInfo.array.GetBackendPointer() != Values().GetBackendPointer())
                SerializationTesting::WriteReferenceField(object, "values", arrayInfo.array.ToScriptingObject());
        }
    };

    std::unique_ptr<ScriptArray> script;
    bool scriptFailed = false;

    ScriptArray* Script()
    {
        if (script || scriptFailed)
            return script.get();
        std::unique_ptr<ScriptArray> made(new ScriptArray);
        ScriptingClassPtr klass = made->scripts.loaded ? SerializationTesting::FixtureClass("LargeFloatArray") : nullptr;
        if (klass != nullptr)
            made->object = SerializationTesting::NewInstance(klass);
        if (made->object.IsNull() || made->Values().IsNull())
        {
            scriptFailed = true;
            return nullptr;
        }
        made->root.reset(new SerializationTesting::ScopedHandle(made->object, false));
        StaticTransferFieldInfo& field = made->arguments.staticTransferFieldInfo;
        field.name = "values";
        field.elementClass = SerializationTesting::CoreLibraryClass("System", "Single");
        script = std::move(made);
        return script.get();
    }

    // The stream of the array: its count and 4 MiB of floats. Freed before
    // the runtime stops.
    std::unique_ptr<dynamic_array<uint8_t>> storedStream;

    dynamic_array<uint8_t>& StoredStream()
    {
        if (!storedStream)
        {
            storedStream.reset(new dynamic_array<uint8_t>(kStreamSize, uint8_t(0), kMemDefault));
            uint8_t* bytes = storedStream->data();
            const int32_t count = int32_t(kElementCount);
            memcpy(bytes, &count, sizeof(count));
            for (size_t i = 0; i < kElementCount; ++i)
            {
                const float value = float(i);
                memcpy(bytes + 4 + i * sizeof(float), &value, sizeof(value));
            }
        }
        return *storedStream;
    }

    // The peer of both directions: the element bytes copied once, as a
    // write or a read would copy them at best.
    void MemcpyOfTheElements(benchmark::State& state)
    {
        dynamic_array<uint8_t>& source = StoredStream();
        dynamic_array<uint8_t> out(kElementBytes, uint8_t(0), kMemDefault);
        for (auto _ : state)
        {
            memcpy(out.data(), source.data() + 4, kElementBytes);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElementBytes));
    }
    BENCHMARK(MemcpyOfTheElements)->Name("BlittableArrayWrite_Memcpy");

    void BlittableArrayWrite_ScriptArray(benchmark::State& state)
    {
        ScriptArray* array = Script();
        if (array == nullptr)
            return state.SkipWithError("no runtime or fixture");
        dynamic_array<uint8_t> bytes(kMemDefault);
        bytes.reserve(kStreamSize);
        for (auto _ : state)
        {
            bytes.resize_uninitialized(0);
            MemoryCacheWriter memoryCache(bytes);
            StreamedBinaryWrite writer;
            CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
            cache.InitWrite(memoryCache);
            array->Transfer(writer);
            cache.CompleteWriting();
            benchmark::DoNotOptimize(bytes.data());
        }
        if (bytes.size() != kStreamSize)
            state.SkipWithError("unexpected stream size");
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElementBytes));
    }
    BENCHMARK(BlittableArrayWrite_ScriptArray);

    BENCHMARK(MemcpyOfTheElements)->Name("BlittableArrayRead_Memcpy");

    void BlittableArrayRead_ScriptArray(benchmark::State& state)
    {
        ScriptArray* array = Script();
        if (array == nullptr)
            return state.SkipWithError("no runtime or fixture");
        dynamic_array<uint8_t>& source = StoredStream();
        for (auto _ : state)
        {
            MemoryCacheReader cache(source);
            StreamedBinaryRead reader;
            reader.Init(kNoTransferInstructionFlags).InitRead(cache, 0, source.size());
            array->Transfer(reader);
            if (reader.GetCachedReader().End() != kStreamSize)
                return state.SkipWithError("unexpected stream end");
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElementBytes));
    }
    BENCHMARK(BlittableArrayRead_ScriptArray);

    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        const char* const kinds[] = { "BlittableArrayWrite", "BlittableArrayRead" };
        for (const char* kind : kinds)
        {
            const std::string run = std::string(kind) + "_ScriptArray";
            const double ratio = reporter.Ratio(run, (std::string(kind) + "_Memcpy").c_str());
            if (ratio > 0)
                printf("%-32s %6.2fx memcpy's bandwidth\n", run.c_str(), 1.0 / ratio);
        }
    }
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "ScriptArray", "Memcpy" } };
    program.engineClasses = true;
    program.printRatios = PrintRatios;
    program.tearDown = [] {
        script.reset();
        storedStream.reset();
    };
    return RunBenchmarkProgram(argc, argv, program);
}

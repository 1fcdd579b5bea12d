// A script object of 64 blittable fields (16 ints, 16 floats, 16 vectors,
// 16 booleans) written and read through its field executors, one command
// per field as its queue holds them, against the native transfer of a C++
// struct with the same fields. Both stream the same bytes; the ratio is
// what running the commands over the managed instance costs.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <benchmark/benchmark.h>

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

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

    // The fixture object and one command per field, in declaration order.
    struct ScriptObject
    {
        SerializationTesting::ScopedSerializationScripts scripts;
        ScriptingObjectPtr object;
        std::unique_ptr<SerializationTesting::ScopedHandle> root; // keeps the object from the collector
        std::vector<SerializationCommand> write;
        std::vector<SerializationCommand> read;
        bool ready = false;
    };

    void AddCommand(ScriptObject& script, const std::string& name, SerializationCommandExecutor write, SerializationCommandExecutor read, uint32_t metaFlags)
    {
        ScriptingFieldPtr field = SerializationTesting::FieldNamed(script.object, name.c_str());
        if (field == nullptr)
        {
            script.ready = false;
            return;
        }
        SerializationCommand command {};
        command.arguments.staticTransferFieldInfo.field = field;
        command.arguments.staticTransferFieldInfo.offset = static_cast<int32_t>(scripting_field_get_offset(field));
        command.arguments.staticTransferFieldInfo.metaFlags = TransferMetaFlags(metaFlags);
        command.execute = write;
        script.write.push_back(command);
        command.execute = read;
        script.read.push_back(command);
    }

    // Made on first use, freed before the runtime stops.
    std::unique_ptr<ScriptObject> script;

    ScriptObject* Script()
    {
        if (script)
            return script->ready ? script.get() : nullptr;
        script.reset(new ScriptObject);
        ScriptingClassPtr klass = script->scripts.loaded ? SerializationTesting::FixtureClass("SixtyFourBlittableFields") : nullptr;
        if (klass == nullptr)
            return nullptr;
        script->object = SerializationTesting::NewInstance(klass);
        script->ready = !script->object.IsNull();
        if (script->ready)
            script->root.reset(new SerializationTesting::ScopedHandle(script->object, false));
        for (int n = 0; n < kFieldsPerKind && script->ready; ++n)
            AddCommand(*script, "i" + std::to_string(n), &Transfer_Blittable<StreamedBinaryWrite, false, int32_t>,
                &Transfer_Blittable<StreamedBinaryRead, false, int32_t>, 0);
        for (int n = 0; n < kFieldsPerKind && script->ready; ++n)
            AddCommand(*script, "f" + std::to_string(n), &Transfer_Blittable<StreamedBinaryWrite, false, float>,
                &Transfer_Blittable<StreamedBinaryRead, false, float>, 0);
        for (int n = 0; n < kFieldsPerKind && script->ready; ++n)
            AddCommand(*script, "v" + std::to_string(n), &Transfer_Blittable<StreamedBinaryWrite, false, Vector3f>,
                &Transfer_Blittable<StreamedBinaryRead, false, Vector3f>, 0);
        for (int n = 0; n < kFieldsPerKind && script->ready; ++n)
            AddCommand(*script, "b" + std::to_string(n), &Transfer_Blittable<StreamedBinaryWrite, false, uint8_t>,
                &Transfer_Blittable<StreamedBinaryRead, false, uint8_t>, 0x100);
        return script->ready ? script.get() : nullptr;
    }

    template<class TransferFunction>
    void RunCommands(TransferFunction& transfer, ScriptObject& script, const std::vector<SerializationCommand>& commands)
    {
        RuntimeSerializationCommandInfo info;
        info.instance.object = script.object;
        info.transfer = &transfer;
        for (const SerializationCommand& command : commands)
            command.execute(command.arguments, info);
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
        WriteLoop(state, [&](StreamedBinaryWrite& writer) { RunCommands(writer, *script, script->write); });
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
        ReadLoop(state, [&](StreamedBinaryRead& reader) { RunCommands(reader, *script, script->read); });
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

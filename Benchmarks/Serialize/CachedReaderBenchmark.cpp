// What the cached reader costs against memcpy of the same bytes: 4-byte
// reads (the transfer functions' common case) and bulk reads, over a memory
// source and over a file (7168-byte blocks as for objects of a serialized
// file; 1 MiB blocks with read-ahead as for a whole file loaded at once).
// Each engine run and its memcpy peer move the same 8 MiB; compare their
// bytes per second.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

namespace
{
    const size_t kSourceSize = 8 * 1048576;
    const size_t kBulkSize = 65536;

    dynamic_array<uint8_t>& SourceBytes()
    {
        static dynamic_array<uint8_t>* bytes = nullptr;
        if (bytes == nullptr)
        {
            bytes = new dynamic_array<uint8_t>(kMemTempAlloc);
            bytes->resize_uninitialized(kSourceSize);
            for (size_t i = 0; i < kSourceSize; ++i)
                (*bytes)[i] = static_cast<uint8_t>(i * 7 + i / 251);
        }
        return *bytes;
    }

    const core::string& SourceFile()
    {
        static core::string* path = nullptr;
        if (path == nullptr)
        {
            char name[64];
            snprintf(name, sizeof(name), "/tmp/cached-reader-benchmark-%d.bin", static_cast<int>(getpid()));
            path = new core::string(name);
            WriteBytesToFile(SourceBytes().data(), kSourceSize, *path);
        }
        return *path;
    }

    void ReadWords(CachedReader& reader)
    {
        uint32_t sum = 0;
        for (size_t position = 0; position < kSourceSize; position += 4)
        {
            uint32_t word;
            reader.Read(word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }

    void ReadBulk(CachedReader& reader, std::vector<uint8_t>& out)
    {
        for (size_t position = 0; position < kSourceSize; position += kBulkSize)
            reader.Read(out.data(), kBulkSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }

    void Words_Memcpy(benchmark::State& state)
    {
        const uint8_t* source = SourceBytes().data();
        for (auto _ : state)
        {
            uint32_t sum = 0;
            for (size_t position = 0; position < kSourceSize; position += 4)
            {
                uint32_t word;
                memcpy(&word, source + position, sizeof(word));
                benchmark::DoNotOptimize(word);
                sum += word;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * kSourceSize);
    }

    void Words_CachedReader_MemoryCacheReader(benchmark::State& state)
    {
        MemoryCacheReader cache(SourceBytes());
        for (auto _ : state)
        {
            CachedReader reader;
            reader.InitRead(cache, 0, kSourceSize);
            ReadWords(reader);
            reader.End();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * kSourceSize);
    }

    // The whole source read through a fresh file cacher per iteration.
    template<typename ReadAll>
    void ThroughFileCacher(benchmark::State& state, ReadAll readAll)
    {
        const size_t blockSize = static_cast<size_t>(state.range(0));
        const bool readAhead = state.range(1) != 0;
        for (auto _ : state)
        {
            FileCacherRead cache(kMemTempAlloc, SourceFile(), blockSize, readAhead);
            CachedReader reader;
            reader.InitRead(cache, 0, kSourceSize);
            readAll(reader);
            reader.End();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * kSourceSize);
    }

    void Words_CachedReader_FileCacherRead(benchmark::State& state)
    {
        ThroughFileCacher(state, [](CachedReader& reader) { ReadWords(reader); });
    }

    void Bulk_Memcpy(benchmark::State& state)
    {
        std::vector<uint8_t> out(kBulkSize);
        const uint8_t* source = SourceBytes().data();
        for (auto _ : state)
        {
            for (size_t position = 0; position < kSourceSize; position += kBulkSize)
                memcpy(out.data(), source + position, kBulkSize);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * kSourceSize);
    }

    void Bulk_CachedReader_MemoryCacheReader(benchmark::State& state)
    {
        std::vector<uint8_t> out(kBulkSize);
        MemoryCacheReader cache(SourceBytes());
        for (auto _ : state)
        {
            CachedReader reader;
            reader.InitRead(cache, 0, kSourceSize);
            ReadBulk(reader, out);
            reader.End();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * kSourceSize);
    }

    void Bulk_CachedReader_FileCacherRead(benchmark::State& state)
    {
        std::vector<uint8_t> out(kBulkSize);
        ThroughFileCacher(state, [&out](CachedReader& reader) { ReadBulk(reader, out); });
    }
}

BENCHMARK(Words_Memcpy);
BENCHMARK(Words_CachedReader_MemoryCacheReader);
BENCHMARK(Words_CachedReader_FileCacherRead)->Args({ 7168, 0 })->Args({ 1048576, 1 })->UseRealTime();
BENCHMARK(Bulk_Memcpy);
BENCHMARK(Bulk_CachedReader_MemoryCacheReader);
BENCHMARK(Bulk_CachedReader_FileCacherRead)->Args({ 7168, 0 })->Args({ 1048576, 1 })->UseRealTime();

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_CachedReader_MemoryCacheReader", "_Memcpy" } };
    program.setUp = []() {
        InitializeAsyncReadManager();
        return true;
    };
    program.tearDown = []() {
        unlink(SourceFile().c_str());
        CleanupAsyncReadManager();
    };
    return RunBenchmarkProgram(argc, argv, program);
}

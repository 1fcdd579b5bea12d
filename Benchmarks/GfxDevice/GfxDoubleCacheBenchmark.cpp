// The lock-free double cache's hit against abseil's flat_hash_map under a
// std::mutex, with the same 64-bit keys (type-tree cache keys: CityHash64
// chains of flags and type identifiers), and the key hash itself, CityHash64,
// against xxHash's XXH64 on 4- to 16-byte keys. The reporter prints the
// engine/peer time ratios after the table.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "External/CityHash/CityHash.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <stdint.h>
#include <stdio.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    const size_t kKeyCount = 1024;

    std::vector<uint64_t> MakeKeys()
    {
        std::vector<uint64_t> keys(kKeyCount);
        for (size_t i = 0; i < kKeyCount; ++i)
        {
            const uint32_t flags = static_cast<uint32_t>(i & 7);
            const int32_t typeID = static_cast<int32_t>(i >> 3);
            const uint64_t h = CityHash64(reinterpret_cast<const char*>(&flags), sizeof(flags));
            keys[i] = CityHash64WithSeed(reinterpret_cast<const char*>(&typeID), sizeof(typeID), h);
        }
        return keys;
    }

    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key); }
    };

    void CacheHit_GfxDoubleCache(benchmark::State& state)
    {
        const std::vector<uint64_t> keys = MakeKeys();
        GfxDoubleCache<uint64_t, const void*, KeyHash, std::equal_to<uint64_t> > cache(kMemTypeTree);
        cache.Init();
        for (uint64_t key : keys)
            cache.Insert(key, &keys);
        const void* const notFound = nullptr;
        for (auto _ : state)
        {
            for (uint64_t key : keys)
                benchmark::DoNotOptimize(cache.Find(key, notFound));
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
        cache.Clear();
        EndOfFrameCallbacks::DequeAll();
        EndOfFrameCallbacks::DequeAll();
    }

    void CacheHit_AbseilUnderMutex(benchmark::State& state)
    {
        const std::vector<uint64_t> keys = MakeKeys();
        absl::flat_hash_map<uint64_t, const void*> map;
        std::mutex mutex;
        for (uint64_t key : keys)
            map.emplace(key, &keys);
        for (auto _ : state)
        {
            for (uint64_t key : keys)
            {
                std::lock_guard<std::mutex> lock(mutex);
                benchmark::DoNotOptimize(map.find(key)->second);
            }
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    }

    // 1024 keys of the given length laid out one after another.
    std::vector<char> MakeHashInput(size_t length)
    {
        std::vector<char> bytes(length * kKeyCount);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 131 + 7);
        return bytes;
    }

    void Hash_CityHash64(benchmark::State& state)
    {
        const size_t length = static_cast<size_t>(state.range(0));
        const std::vector<char> bytes = MakeHashInput(length);
        for (auto _ : state)
        {
            for (size_t i = 0; i < kKeyCount; ++i)
                benchmark::DoNotOptimize(CityHash64(bytes.data() + i * length, length));
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
    }

    void Hash_XXH64(benchmark::State& state)
    {
        const size_t length = static_cast<size_t>(state.range(0));
        const std::vector<char> bytes = MakeHashInput(length);
        for (auto _ : state)
        {
            for (size_t i = 0; i < kKeyCount; ++i)
                benchmark::DoNotOptimize(XXH64(bytes.data() + i * length, length, 0));
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
    }

    // One line per engine/peer pair.
    void PrintRatio(const BenchmarkTimesReporter& reporter, const std::string& engine, const std::string& peer)
    {
        const double ratio = reporter.Ratio(engine, peer);
        if (ratio > 0)
            printf("  %-28s / %-28s %.2f\n", engine.c_str(), peer.c_str(), ratio);
    }

    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        printf("\nengine / peer time (below 1: the engine is faster)\n");
        PrintRatio(reporter, "CacheHit_GfxDoubleCache", "CacheHit_AbseilUnderMutex");
        for (const char* length : { "4", "8", "12", "16" })
            PrintRatio(reporter, std::string("Hash_CityHash64/") + length, std::string("Hash_XXH64/") + length);
    }
}

BENCHMARK(CacheHit_GfxDoubleCache);
BENCHMARK(CacheHit_AbseilUnderMutex);
BENCHMARK(Hash_CityHash64)->Arg(4)->Arg(8)->Arg(12)->Arg(16);
BENCHMARK(Hash_XXH64)->Arg(4)->Arg(8)->Arg(12)->Arg(16);

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "CacheHit_GfxDoubleCache", "CacheHit_AbseilUnderMutex" }, { "Hash_CityHash64", "Hash_XXH64" } };
    program.printRatios = PrintRatios;
    return RunBenchmarkProgram(argc, argv, program);
}

// core::hash_map against std::unordered_map, absl::flat_hash_map and
// google::dense_hash_map: inserting into an empty map, lookups that hit and
// that miss, and erasing every key. Int keys are distinct even numbers in a
// scattered order (misses are the odd neighbours); string keys are short
// names. Every map allocates through the engine's memory manager, which also
// serves the global allocation. The dense map hashes with core::hash, as the
// engine's own performance suite does; the others use their default hashers.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <sparsehash/dense_hash_map>

#include <stdint.h>
#include <stdio.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
    std::vector<int> MakeKeys(size_t count, int offset)
    {
        std::vector<int> keys(count);
        for (size_t i = 0; i < count; ++i)
            keys[i] = int(2 * ((uint32_t(i) * 0x9E3779B1u) & 0x1FFFFFFFu) + 2) + offset;
        return keys;
    }

    std::vector<std::string> MakeNames(size_t count, const char* prefix)
    {
        std::vector<std::string> names(count);
        char text[64];
        for (size_t i = 0; i < count; ++i)
        {
            snprintf(text, sizeof(text), "%s_%08zu", prefix, (i * 2654435761u) % 100000000u);
            names[i] = text;
        }
        return names;
    }

    // The few calls where the maps differ.
    struct Engine
    {
        typedef core::hash_map<int, void*> Map;
        static Map Make() { return Map(kMemHashMap); }
        static void Insert(Map& map, int key) { map.insert(key, nullptr); }
        static bool Contains(const Map& map, int key) { return map.find(key) != map.end(); }
        static size_t Erase(Map& map, int key) { return map.erase(key); }
    };

    struct Standard
    {
        typedef std::unordered_map<int, void*> Map;
        static Map Make() { return Map(); }
        static void Insert(Map& map, int key) { map.insert(std::make_pair(key, static_cast<void*>(nullptr))); }
        static bool Contains(const Map& map, int key) { return map.find(key) != map.end(); }
        static size_t Erase(Map& map, int key) { return map.erase(key); }
    };

    struct Abseil
    {
        typedef absl::flat_hash_map<int, void*> Map;
        static Map Make() { return Map(); }
        static void Insert(Map& map, int key) { map.insert(std::make_pair(key, static_cast<void*>(nullptr))); }
        static bool Contains(const Map& map, int key) { return map.find(key) != map.end(); }
        static size_t Erase(Map& map, int key) { return map.erase(key); }
    };

    // Keys 0 and -1 mark empty and deleted slots; no generated key is either.
    struct Dense
    {
        typedef google::dense_hash_map<int, void*, core::hash<int> > Map;
        static Map Make()
        {
            Map map;
            map.set_empty_key(0);
            map.set_deleted_key(-1);
            return map;
        }
        static void Insert(Map& map, int key) { map.insert(std::make_pair(key, static_cast<void*>(nullptr))); }
        static bool Contains(const Map& map, int key) { return map.find(key) != map.end(); }
        static size_t Erase(Map& map, int key) { return map.erase(key); }
    };

    template<typename Traits>
    void Insert(benchmark::State& state)
    {
        const std::vector<int> keys = MakeKeys(size_t(state.range(0)), 0);
        for (auto _ : state)
        {
            typename Traits::Map map = Traits::Make();
            for (int key : keys)
                Traits::Insert(map, key);
            benchmark::DoNotOptimize(map.size());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    }

    template<typename Traits>
    void Lookup(benchmark::State& state, int missOffset)
    {
        const std::vector<int> keys = MakeKeys(size_t(state.range(0)), 0);
        const std::vector<int> probes = MakeKeys(size_t(state.range(0)), missOffset);
        typename Traits::Map map = Traits::Make();
        for (int key : keys)
            Traits::Insert(map, key);
        for (auto _ : state)
        {
            size_t found = 0;
            for (int key : probes)
                found += Traits::Contains(map, key);
            benchmark::DoNotOptimize(found);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(probes.size()));
    }

    template<typename Traits>
    void FindHit(benchmark::State& state)
    {
        Lookup<Traits>(state, 0);
    }

    template<typename Traits>
    void FindMiss(benchmark::State& state)
    {
        Lookup<Traits>(state, 1);
    }

    template<typename Traits>
    void Erase(benchmark::State& state)
    {
        const std::vector<int> keys = MakeKeys(size_t(state.range(0)), 0);
        for (auto _ : state)
        {
            state.PauseTiming();
            typename Traits::Map map = Traits::Make();
            for (int key : keys)
                Traits::Insert(map, key);
            state.ResumeTiming();
            size_t erased = 0;
            for (int key : keys)
                erased += Traits::Erase(map, key);
            benchmark::DoNotOptimize(erased);
            state.PauseTiming();
            map = Traits::Make();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    }

#define HASH_MAP_BENCHMARKS(Operation)                                             \
    BENCHMARK_TEMPLATE(Operation, Engine)->Arg(1000)->Arg(100000)->Arg(1000000);   \
    BENCHMARK_TEMPLATE(Operation, Standard)->Arg(1000)->Arg(100000)->Arg(1000000); \
    BENCHMARK_TEMPLATE(Operation, Abseil)->Arg(1000)->Arg(100000)->Arg(1000000);   \
    BENCHMARK_TEMPLATE(Operation, Dense)->Arg(1000)->Arg(100000)->Arg(1000000)

    HASH_MAP_BENCHMARKS(Insert);
    HASH_MAP_BENCHMARKS(FindHit);
    HASH_MAP_BENCHMARKS(FindMiss);
    HASH_MAP_BENCHMARKS(Erase);

    // String keys: the engine map against the standard and abseil maps of
    // std::string, lookups that hit and that miss.
    template<typename Map, typename Key>
    void StringLookup(benchmark::State& state, bool hit)
    {
        const size_t count = size_t(state.range(0));
        const std::vector<std::string> names = MakeNames(count, "Object");
        const std::vector<std::string> probeNames = hit ? names : MakeNames(count, "Absent");
        std::vector<Key> keys;
        std::vector<Key> probes;
        for (size_t i = 0; i < count; ++i)
        {
            keys.push_back(Key(names[i].c_str()));
            probes.push_back(Key(probeNames[i].c_str()));
        }
        Map map;
        for (size_t i = 0; i < count; ++i)
            map[keys[i]] = int(i);
        for (auto _ : state)
        {
            size_t found = 0;
            for (const Key& key : probes)
                found += map.find(key) != map.end();
            benchmark::DoNotOptimize(found);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    }

    template<typename Map, typename Key>
    void StringFindHit(benchmark::State& state)
    {
        StringLookup<Map, Key>(state, true);
    }

    template<typename Map, typename Key>
    void StringFindMiss(benchmark::State& state)
    {
        StringLookup<Map, Key>(state, false);
    }

    typedef core::hash_map<core::string, int> EngineStringMap;
    typedef std::unordered_map<std::string, int> StandardStringMap;
    typedef absl::flat_hash_map<std::string, int> AbseilStringMap;

    BENCHMARK_TEMPLATE(StringFindHit, EngineStringMap, core::string)->Arg(1000)->Arg(100000);
    BENCHMARK_TEMPLATE(StringFindHit, StandardStringMap, std::string)->Arg(1000)->Arg(100000);
    BENCHMARK_TEMPLATE(StringFindHit, AbseilStringMap, std::string)->Arg(1000)->Arg(100000);
    BENCHMARK_TEMPLATE(StringFindMiss, EngineStringMap, core::string)->Arg(1000)->Arg(100000);
    BENCHMARK_TEMPLATE(StringFindMiss, StandardStringMap, std::string)->Arg(1000)->Arg(100000);
    BENCHMARK_TEMPLATE(StringFindMiss, AbseilStringMap, std::string)->Arg(1000)->Arg(100000);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "<Engine>", "<Standard>" }, { "<Engine>", "<Abseil>" }, { "<Engine>", "<Dense>" }, { "EngineStringMap, core::string", "StandardStringMap, std::string" }, { "EngineStringMap, core::string", "AbseilStringMap, std::string" } };
    return RunBenchmarkProgram(argc, argv, program);
}

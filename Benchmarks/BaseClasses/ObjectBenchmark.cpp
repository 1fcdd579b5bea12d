// Object registry lookups and derivation tests, each side by side with a
// well-known peer: LookUpInstanceID against absl::flat_hash_map and
// std::unordered_map over the same keys (runtime and file identifiers, 90% of
// the probes hit), and RTTI::IsDerivedFrom against dynamic_cast over one
// 200-class tree.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/TypeManager.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <random>
#include <stdlib.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
    // Live objects for one size: half runtime identifiers, half file identifiers.
    struct LiveObjects
    {
        explicit LiveObjects(size_t count)
        {
            storage = static_cast<Object*>(malloc(sizeof(Object) * count));
            ids.reserve(count);
            ObjectCreationLockScope lock;
            for (size_t i = 0; i < count; ++i)
            {
                Object* object = new (&storage[i]) Object(kMemBaseObject, kObjectCreationLockHeld);
                if (i % 2 == 0)
                {
                    Object::AllocateAndAssignInstanceIDNoLock(object);
                }
                else
                {
                    object->SetInstanceID(int(i) + 1);
                    Object::RegisterInstanceIDNoLock(object);
                }
                ids.push_back(object->GetInstanceID());
                objects.push_back(object);
            }
            // 90% hits; the misses are odd identifiers, which no object has.
            std::mt19937 random(1234);
            std::uniform_int_distribution<size_t> pick(0, count - 1);
            probes.reserve(1 << 16);
            for (size_t i = 0; i < (1 << 16); ++i)
                probes.push_back(random() % 10 == 0 ? int(2 * pick(random) + 1) * (i % 2 ? 1 : -1) : ids[pick(random)]);
        }

        ~LiveObjects()
        {
            ObjectCreationLockScope lock;
            for (Object* object : objects)
            {
                Object::EraseObjectFromMap(object);
                object->~Object();
            }
            free(storage);
        }

        Object* storage;
        std::vector<Object*> objects;
        std::vector<int> ids;
        std::vector<int> probes;
    };

    struct Engine
    {
        explicit Engine(const LiveObjects&) {}
        Object* Find(int id) const { return Object::LookUpInstanceID(id); }
    };

    template<typename Map>
    struct Peer
    {
        explicit Peer(const LiveObjects& live)
        {
            map.reserve(live.ids.size());
            for (size_t i = 0; i < live.ids.size(); ++i)
                map.emplace(live.ids[i], live.objects[i]);
        }
        Object* Find(int id) const
        {
            typename Map::const_iterator found = map.find(id);
            return found != map.end() ? found->second : nullptr;
        }
        Map map;
    };

    typedef Peer<absl::flat_hash_map<int, Object*> > Abseil;
    typedef Peer<std::unordered_map<int, Object*> > Standard;

    template<typename Lookup>
    void LookUpInstanceID(benchmark::State& state)
    {
        LiveObjects live(size_t(state.range(0)));
        Lookup lookup(live);
        size_t hits = 0;
        for (auto _ : state)
        {
            for (int id : live.probes)
                hits += lookup.Find(id) != nullptr;
        }
        benchmark::DoNotOptimize(hits);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(live.probes.size()));
    }

    BENCHMARK_TEMPLATE(LookUpInstanceID, Engine)->Arg(100000)->Arg(1000000);
    BENCHMARK_TEMPLATE(LookUpInstanceID, Abseil)->Arg(100000)->Arg(1000000);
    BENCHMARK_TEMPLATE(LookUpInstanceID, Standard)->Arg(100000)->Arg(1000000);

    // A 200-class tree: class N derives from class (N - 1) / 2.
    const int kClassCount = 200;

    struct Root
    {
        virtual ~Root() {}
    };

    template<int N>
    struct Node : Node<(N - 1) / 2>
    {
    };

    template<>
    struct Node<0> : Root
    {
    };

    typedef bool CastFunction(Root*);

    template<int N>
    bool CastTo(Root* object)
    {
        return dynamic_cast<Node<N>*>(object) != nullptr;
    }

    template<int... N>
    void MakeTree(std::integer_sequence<int, N...>, std::vector<Root*>& objects, std::vector<CastFunction*>& casts)
    {
        objects = { static_cast<Root*>(new Node<N>())... };
        casts = { &CastTo<N>... };
    }

    struct ClassTree
    {
        ClassTree()
            : manager(runtimeTypes)
        {
            MakeTree(std::make_integer_sequence<int, kClassCount>(), objects, casts);
            for (int i = 0; i < kClassCount; ++i)
            {
                TypeRegistrationDesc desc = {};
                names[i] = "Class" + std::to_string(i);
                desc.init.className = names[i].c_str();
                desc.init.persistentTypeID = 1000 + i;
                desc.init.base = i == 0 ? nullptr : &records[(i - 1) / 2];
                desc.type = &records[i];
                manager.RegisterType(desc);
            }
            manager.InitializeAllTypes();
            std::mt19937 random(99);
            for (int i = 0; i < 4096; ++i)
                pairs.emplace_back(int(random() % kClassCount), int(random() % kClassCount));
        }

        ~ClassTree()
        {
            for (Root* object : objects)
                delete object;
        }

        RTTI::RuntimeTypeArray runtimeTypes = {};
        RTTI records[kClassCount];
        std::string names[kClassCount];
        TypeManager manager;
        std::vector<Root*> objects;
        std::vector<CastFunction*> casts;
        std::vector<std::pair<int, int> > pairs;
    };

    ClassTree& GetClassTree()
    {
        static ClassTree tree;
        return tree;
    }

    void IsDerivedFrom_Index(benchmark::State& state)
    {
        ClassTree& tree = GetClassTree();
        size_t derived = 0;
        for (auto _ : state)
        {
            for (const std::pair<int, int>& pair : tree.pairs)
                derived += RTTI::IsDerivedFrom(tree.records[pair.first], tree.records[pair.second]);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(derived);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tree.pairs.size()));
    }

    void IsDerivedFrom_DynamicCast(benchmark::State& state)
    {
        ClassTree& tree = GetClassTree();
        size_t derived = 0;
        for (auto _ : state)
        {
            for (const std::pair<int, int>& pair : tree.pairs)
                derived += tree.casts[pair.second](tree.objects[pair.first]);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(derived);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tree.pairs.size()));
    }

    BENCHMARK(IsDerivedFrom_Index);
    BENCHMARK(IsDerivedFrom_DynamicCast);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "<Engine>", "<Abseil>" }, { "<Engine>", "<Standard>" }, { "IsDerivedFrom_Index", "IsDerivedFrom_DynamicCast" } };
    program.engineClasses = true;
    return RunBenchmarkProgram(argc, argv, program);
}

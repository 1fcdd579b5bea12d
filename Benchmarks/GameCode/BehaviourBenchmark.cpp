// One update pass of the behaviour manager over 10^5 enabled behaviours in
// three execution-order buckets, side by side with a plain loop of virtual
// Update calls over the same objects (the cost of the intrusive lists and
// the node moves that make removal during a pass safe); and CreateGameObject
// with three components, per object. Ratios print after the table.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <vector>

namespace BehaviourBenchmarkTypes
{
    int64_t gUpdates = 0;

    class CountingBehaviour : public Behaviour
    {
        DECLARE_OBJECT_CLASS(CountingBehaviour, Behaviour)
    public:
        CountingBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}

        void Update() override { ++gUpdates; }
        void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, executionOrder); }
        void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_Node); }

        int executionOrder = 0;

    private:
        BehaviourListNode m_Node;
    };

    class FirstPart : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(FirstPart, Ozmar::Component)
    public:
        FirstPart(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
    };

    class SecondPart : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(SecondPart, Ozmar::Component)
    public:
        SecondPart(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(BehaviourBenchmarkTypes::CountingBehaviour, "BehaviourBenchmarkTypes", "CountingBehaviour", 990611, kTypeFlagNone)
OZMAR_CLASS_TRAITS(BehaviourBenchmarkTypes::FirstPart, "BehaviourBenchmarkTypes", "FirstPart", 990612, kTypeFlagNone)
OZMAR_CLASS_TRAITS(BehaviourBenchmarkTypes::SecondPart, "BehaviourBenchmarkTypes", "SecondPart", 990613, kTypeFlagNone)

namespace
{
    using namespace BehaviourBenchmarkTypes;

    const int kBehaviourCount = 100000;
    const int kBucketOrders[] = { -100, 0, 100 };

    void RegisterBenchmarkTypes()
    {
        RegisterOzmarClass<CountingBehaviour>("Core");
        RegisterOzmarClass<FirstPart>("Core");
        RegisterOzmarClass<SecondPart>("Core");
    }

    StaticClassRegistration gBenchmarkTypes(&RegisterBenchmarkTypes);

    // Linear in the component count: the list is dropped whole at the end.
    void DestroyWithComponents(GameObject* gameObject)
    {
        gameObject->WillDestroyGameObject();
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            DestroySingleObject(gameObject->GetComponentPtrAtIndex(i));
        gameObject->GetComponentContainerInternal().clear_dealloc();
        DestroySingleObject(gameObject);
    }

    // 10^5 enabled behaviours on 1,000 active game objects (a game
    // object's own list is rescanned on every addition), in three buckets.
    struct BehaviourScene
    {
        static const int kPerGameObject = 100;

        BehaviourScene()
        {
            behaviours.reserve(kBehaviourCount);
            for (int i = 0; i < kBehaviourCount; ++i)
            {
                if (i % kPerGameObject == 0)
                    gameObjects.push_back(CreateGameObject("behaviours", nullptr));
                CountingBehaviour* behaviour = static_cast<CountingBehaviour*>(ProduceComponentFromCode(TypeOf<CountingBehaviour>(), nullptr));
                behaviour->executionOrder = kBucketOrders[i % 3];
                gameObjects.back()->AddComponentInternal(behaviour);
                behaviours.push_back(behaviour);
            }
        }
        ~BehaviourScene()
        {
            for (GameObject* gameObject : gameObjects)
                DestroyWithComponents(gameObject);
        }

        std::vector<GameObject*> gameObjects;
        std::vector<Behaviour*> behaviours;
    };

    void Engine_BehaviourUpdatePass100000(benchmark::State& state)
    {
        BehaviourScene scene;
        for (auto _ : state)
        {
            GetBehaviourManager().Update();
            benchmark::DoNotOptimize(gUpdates);
        }
    }

    void Plain_VirtualUpdateLoop100000(benchmark::State& state)
    {
        BehaviourScene scene;
        for (auto _ : state)
        {
            for (Behaviour* behaviour : scene.behaviours)
                behaviour->Update();
            benchmark::DoNotOptimize(gUpdates);
        }
    }

    void Engine_CreateGameObjectWithThreeComponents(benchmark::State& state)
    {
        std::vector<GameObject*> created;
        for (auto _ : state)
        {
            created.push_back(CreateGameObject("go", "Transform", "FirstPart", "SecondPart", nullptr));
            if (created.size() == 1000)
            {
                state.PauseTiming();
                for (GameObject* gameObject : created)
                    DestroyWithComponents(gameObject);
                created.clear();
                state.ResumeTiming();
            }
        }
        for (GameObject* gameObject : created)
            DestroyWithComponents(gameObject);
    }

    BENCHMARK(Engine_BehaviourUpdatePass100000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(Plain_VirtualUpdateLoop100000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(Engine_CreateGameObjectWithThreeComponents);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine_BehaviourUpdatePass100000", "Plain_VirtualUpdateLoop100000" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("ratio behaviour manager/plain virtual loop, one pass over 10^5 behaviours in three buckets: %.2f\n",
            reporter.Ratio("Engine_BehaviourUpdatePass100000", "Plain_VirtualUpdateLoop100000"));
    };
    return RunBenchmarkProgram(argc, argv, program);
}

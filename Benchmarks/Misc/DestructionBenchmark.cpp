// Destroying a hierarchy of 5,000 game objects with a transform each (10^4
// objects, a tree of four children per game object) with
// DestroyObjectHighLevel, side by side with deleting the same objects one by
// one with DestroySingleObject, leaves first, each game object's transform
// before it. The hierarchy is rebuilt outside the timing for every round.
// The ratio prints after the table.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Transform/Transform.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <vector>

namespace
{
    const int kGameObjectCount = 5000;
    const int kChildrenPerGameObject = 4;

    // Creation order: every parent before its children.
    std::vector<GameObject*> BuildHierarchy()
    {
        std::vector<GameObject*> gameObjects;
        gameObjects.reserve(kGameObjectCount);
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            GameObject* gameObject = CreateGameObject("node", "Transform", nullptr);
            if (i != 0)
            {
                Transform* parent = gameObjects[size_t((i - 1) / kChildrenPerGameObject)]->QueryComponent<Transform>();
                Transform* transform = gameObject->QueryComponent<Transform>();
                transform->SetParentInternal(parent);
                parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
            }
            gameObjects.push_back(gameObject);
        }
        gameObjects.front()->QueryComponent<Transform>()->RebuildTransformHierarchy();
        return gameObjects;
    }

    void Engine_DestroyObjectHighLevel10000(benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            std::vector<GameObject*> gameObjects = BuildHierarchy();
            state.ResumeTiming();
            DestroyObjectHighLevel(gameObjects.front(), false);
        }
    }

    void Plain_DestroySingleObjectEach10000(benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            std::vector<GameObject*> gameObjects = BuildHierarchy();
            state.ResumeTiming();
            for (size_t i = gameObjects.size(); i-- > 0;)
            {
                GameObject* gameObject = gameObjects[i];
                gameObject->WillDestroyGameObject();
                Ozmar::Component* transform = gameObject->GetComponentPtrAtIndex(0);
                GameObject::RemoveComponentFromGameObjectInternal(*transform);
                DestroySingleObject(transform);
                DestroySingleObject(gameObject);
            }
        }
    }

    BENCHMARK(Engine_DestroyObjectHighLevel10000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(Plain_DestroySingleObjectEach10000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine_DestroyObjectHighLevel10000", "Plain_DestroySingleObjectEach10000" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("ratio DestroyObjectHighLevel/DestroySingleObject one by one, a hierarchy of 10^4 objects: %.2f\n",
            reporter.Ratio("Engine_DestroyObjectHighLevel10000", "Plain_DestroySingleObjectEach10000"));
    };
    return RunBenchmarkProgram(argc, argv, program);
}

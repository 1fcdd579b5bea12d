// Cloning a 1,000-node game object hierarchy under a parent (one block copy,
// component lists sized once, one memory buffer for the copy), side by side
// with building the same hierarchy by creating its game objects one by one
// and re-parenting each under its parent. Both runs destroy what they made in
// every iteration, so the destruction weighs on both alike. The ratio prints
// after the table.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Transform/Transform.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <vector>

namespace
{
    const int kNodeCount = 1000;
    // Every node's parent is node (i - 1) / 4: ten levels, wide near the top.
    const int kFanOut = 4;

    Transform* NewNode(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        return gameObject->QueryComponent<Transform>();
    }

    // The 1,000 nodes, each re-parented under its parent as it is made.
    Transform* BuildHierarchy(Transform* parent)
    {
        std::vector<Transform*> nodes;
        nodes.reserve(kNodeCount);
        for (int i = 0; i < kNodeCount; ++i)
        {
            Transform* node = NewNode("node");
            node->SetParent(i == 0 ? parent : nodes[(i - 1) / kFanOut], Transform::kKeepLocalPose);
            nodes.push_back(node);
        }
        return nodes.front();
    }

    struct Scene
    {
        Scene()
        {
            parent = NewNode("parent");
            source = BuildHierarchy(nullptr);
        }
        ~Scene()
        {
            DestroyObjectHighLevel(source->GetGameObjectPtr());
            DestroyObjectHighLevel(parent->GetGameObjectPtr());
        }

        Transform* parent;
        Transform* source;
    };

    void Engine_CloneHierarchy1000UnderParent(benchmark::State& state)
    {
        Scene scene;
        for (auto _ : state)
        {
            Object* clone = CloneObject(scene.source->GetGameObject(), *scene.parent, false);
            benchmark::DoNotOptimize(clone);
            DestroyObjectHighLevel(clone);
        }
    }

    void Build_Hierarchy1000UnderParentOneByOne(benchmark::State& state)
    {
        Scene scene;
        for (auto _ : state)
        {
            Transform* root = BuildHierarchy(scene.parent);
            benchmark::DoNotOptimize(root);
            DestroyObjectHighLevel(root->GetGameObjectPtr());
        }
    }

    BENCHMARK(Engine_CloneHierarchy1000UnderParent);
    BENCHMARK(Build_Hierarchy1000UnderParentOneByOne);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine_CloneHierarchy1000UnderParent", "Build_Hierarchy1000UnderParentOneByOne" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("ratio clone/build one by one, 1,000-node hierarchy under a parent: %.2f\n",
            reporter.Ratio("Engine_CloneHierarchy1000UnderParent", "Build_Hierarchy1000UnderParentOneByOne"));
    };
    return RunBenchmarkProgram(argc, argv, program);
}

// Structural edits of the Transform component against the same index moves
// on a std::vector: re-parenting a 1,000-node subtree between two blocks, and
// moving a child among 10^4 siblings to the end and back.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <vector>

namespace
{
    template<typename T>
    T* NewAwokenObject()
    {
        T* object = static_cast<T*>(BaseObjectInternal::NewObject<T>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(object);
        object->Reset();
        object->AwakeFromLoad(kDefaultAwakeFromLoad);
        return object;
    }

    // Transforms on their own game objects, destroyed children first.
    struct Objects
    {
        Transform* Make()
        {
            Transform* transform = NewAwokenObject<Transform>();
            GameObject* gameObject = NewAwokenObject<GameObject>();
            gameObject->AddComponentInternal(transform);
            made.push_back(transform);
            gameObjects.push_back(gameObject);
            return transform;
        }

        ~Objects()
        {
            for (size_t i = made.size(); i-- > 0;)
            {
                made[i]->SetParent(nullptr, Transform::kKeepLocalPose);
                DestroySingleObject(made[i]);
                DestroySingleObject(gameObjects[i]);
            }
        }

        std::vector<Transform*> made;
        std::vector<GameObject*> gameObjects;
    };

    const int kSubtreeSize = 1000;
    const int kSiblingCount = 10000;

    void Engine_ReparentSubtreeBetweenBlocks(benchmark::State& state)
    {
        Objects objects;
        Transform* a = objects.Make();
        Transform* b = objects.Make();
        Transform* subtree = objects.Make();
        subtree->SetParent(a, Transform::kKeepLocalPose);
        for (int i = 1; i < kSubtreeSize; ++i)
            objects.Make()->SetParent(subtree, Transform::kKeepLocalPose);
        bool toB = true;
        for (auto _ : state)
        {
            subtree->SetParent(toB ? b : a, Transform::kKeepLocalPose);
            toB = !toB;
        }
    }

    // The same moves of 1,000 slot entries between two arrays of slots.
    void Vector_ReparentSubtreeBetweenBlocks(benchmark::State& state)
    {
        std::vector<int> a(1 + kSubtreeSize), b(1);
        for (int i = 0; i <= kSubtreeSize; ++i)
            a[i] = i;
        bool toB = true;
        for (auto _ : state)
        {
            std::vector<int>& from = toB ? a : b;
            std::vector<int>& to = toB ? b : a;
            to.insert(to.end(), from.begin() + 1, from.end());
            from.erase(from.begin() + 1, from.end());
            benchmark::DoNotOptimize(to.data());
            toB = !toB;
        }
    }

    void Engine_SetSiblingIndexAmong10000(benchmark::State& state)
    {
        Objects objects;
        Transform* parent = objects.Make();
        for (int i = 0; i < kSiblingCount; ++i)
            objects.Make()->SetParent(parent, Transform::kKeepLocalPose);
        Transform* moved = &parent->GetChild(0);
        bool toEnd = true;
        for (auto _ : state)
        {
            moved->SetSiblingIndexInternal(toEnd ? kSiblingCount - 1 : 0, true);
            toEnd = !toEnd;
        }
        parent->QueueChanges();
    }

    void Vector_SetSiblingIndexAmong10000(benchmark::State& state)
    {
        std::vector<void*> children(kSiblingCount);
        for (int i = 0; i < kSiblingCount; ++i)
            children[i] = &children[i];
        bool toEnd = true;
        for (auto _ : state)
        {
            if (toEnd)
            {
                void* first = children.front();
                children.erase(children.begin());
                children.push_back(first);
            }
            else
            {
                void* last = children.back();
                children.pop_back();
                children.insert(children.begin(), last);
            }
            benchmark::DoNotOptimize(children.data());
            toEnd = !toEnd;
        }
    }

    BENCHMARK(Engine_ReparentSubtreeBetweenBlocks);
    BENCHMARK(Vector_ReparentSubtreeBetweenBlocks);
    BENCHMARK(Engine_SetSiblingIndexAmong10000);
    BENCHMARK(Vector_SetSiblingIndexAmong10000);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine_", "Vector_" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("ratio engine/std::vector, re-parent a 1,000-node subtree between blocks: %.2f\n",
            reporter.Ratio("Engine_ReparentSubtreeBetweenBlocks", "Vector_ReparentSubtreeBetweenBlocks"));
        printf("ratio engine/std::vector, sibling index among 10^4 children: %.2f\n",
            reporter.Ratio("Engine_SetSiblingIndexAmong10000", "Vector_SetSiblingIndexAmong10000"));
    };
    return RunBenchmarkProgram(argc, argv, program);
}

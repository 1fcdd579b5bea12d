// Integrating 10^4 loaded game objects with their transforms in 4 ms slices,
// as an asynchronous load does frame by frame: the largest main-thread time
// of one frame against the budget, and the time per object against a plain
// Reset + AwakeFromLoad loop over the same kind of objects.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    const int kGameObjectCount = 10000;
    const int kBudgetMilliseconds = 4;

    std::string gFolder;
    std::string gPath;
    double gLargestFrameMilliseconds = 0;

    // Game object 2i - 1 with transform 2i, for i = 1 to 10^4.
    void WriteScene()
    {
        char folder[] = "/tmp/ozmar-integration-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        gFolder = folder;
        gPath = gFolder + "/scene";
        PersistentManagerTestSupport::LoadFileBuilder builder;
        for (int i = 1; i <= kGameObjectCount; ++i)
        {
            builder.AddGameObject(2 * i - 1, { 2 * i }, "Object", true);
            builder.AddTransform(2 * i, 2 * i - 1, float(i));
        }
        const dynamic_array<uint8_t> bytes = builder.Build();
        WriteBytesToFile(bytes.data(), bytes.size(), core::string(gPath.c_str()));
    }

    // Components before their game objects.
    void DestroyAll(const std::vector<int>& transforms, const std::vector<int>& gameObjects)
    {
        for (int id : transforms)
            DestroySingleObject(Object::LookUpInstanceID(id));
        for (int id : gameObjects)
            DestroySingleObject(Object::LookUpInstanceID(id));
    }

    void Engine_IntegrateTimeSliced4ms(benchmark::State& state)
    {
        double largestFrame = 0;
        int64_t frames = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            PathNamePersistentManager* manager = new PathNamePersistentManager(kMemManager);
            ScopedIPersistentManager install(manager);
            TimeSliceAwakeFromLoadQueue queue(kMemSerialization, manager);
            std::vector<int> gameObjects;
            std::vector<int> transforms;
            for (int i = 1; i <= kGameObjectCount; ++i)
            {
                gameObjects.push_back(manager->GetInstanceIDFromPathAndFileID(core::string(gPath.c_str()), 2 * i - 1));
                transforms.push_back(manager->GetInstanceIDFromPathAndFileID(core::string(gPath.c_str()), 2 * i));
            }
            // The loading thread's part, not measured: read everything.
            LoadProgress progress;
            manager->LoadObjectsThreaded(gameObjects.data(), int(gameObjects.size()), progress, true);
            manager->ExtractTimeSliceAwakeFromLoadQueue(queue);
            state.ResumeTiming();

            bool done = false;
            while (!done)
            {
                const uint64_t start = GetProfilerTime();
                done = queue.IntegrateTimeSliced(kBudgetMilliseconds);
                const double milliseconds = double(TimeToNanoseconds(GetProfilerTime() - start)) / 1e6;
                largestFrame = std::max(largestFrame, milliseconds);
                ++frames;
            }

            state.PauseTiming();
            DestroyAll(transforms, gameObjects);
            delete manager;
            state.ResumeTiming();
        }
        gLargestFrameMilliseconds = largestFrame;
        state.counters["largest_frame_ms"] = largestFrame;
        state.counters["budget_ms"] = kBudgetMilliseconds;
        state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
        state.counters["per_object"] = benchmark::Counter(double(2 * kGameObjectCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    template<typename T>
    T* NewObject()
    {
        T* object = static_cast<T*>(BaseObjectInternal::NewObject<T>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(object);
        return object;
    }

    // The same objects made from code, then reset and awoken one by one.
    void Plain_ResetAndAwakeFromLoad(benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            std::vector<int> gameObjects;
            std::vector<int> transforms;
            std::vector<Object*> objects;
            for (int i = 0; i < kGameObjectCount; ++i)
            {
                GameObject* gameObject = NewObject<GameObject>();
                Transform* transform = NewObject<Transform>();
                gameObject->AddComponentInternal(transform);
                gameObjects.push_back(gameObject->GetInstanceID());
                transforms.push_back(transform->GetInstanceID());
                objects.push_back(gameObject);
                objects.push_back(transform);
            }
            state.ResumeTiming();

            for (Object* object : objects)
            {
                object->Reset();
                object->AwakeFromLoad(kDidLoadFromDisk);
            }

            state.PauseTiming();
            DestroyAll(transforms, gameObjects);
            state.ResumeTiming();
        }
        state.counters["per_object"] = benchmark::Counter(double(2 * kGameObjectCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    BENCHMARK(Engine_IntegrateTimeSliced4ms)->Unit(benchmark::kMillisecond)->Iterations(5);
    BENCHMARK(Plain_ResetAndAwakeFromLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    static AsyncReadScope* readThread = nullptr;
    BenchmarkProgram program;
    program.peers = { { "Engine_IntegrateTimeSliced4ms", "Plain_ResetAndAwakeFromLoad" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.setUp = []() {
        ExecutionOrderManager::InitializeClass();
        AwakeFromLoadQueue::InitializeClass();
        SerializedFileManager::Initialize();
        readThread = new AsyncReadScope();
        WriteScene();
        if (gPath.empty())
        {
            fprintf(stderr, "could not create a temporary folder\n");
            return false;
        }
        return true;
    };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("largest frame / budget of %d ms: %.2f\n", kBudgetMilliseconds, gLargestFrameMilliseconds / kBudgetMilliseconds);
        printf("time per object, time-sliced integration / plain Reset + AwakeFromLoad: %.2f\n",
            reporter.Ratio("Engine_IntegrateTimeSliced4ms/iterations:5", "Plain_ResetAndAwakeFromLoad/iterations:5"));
    };
    program.tearDown = []() {
        if (!gPath.empty())
        {
            DeleteFile(core::string(gPath.c_str()));
            rmdir(gFolder.c_str());
        }
        delete readThread;
        SerializedFileManager::Cleanup();
        ExecutionOrderManager::CleanupClass();
    };
    return RunBenchmarkProgram(argc, argv, program);
}

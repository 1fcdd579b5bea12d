// An asynchronous scene load as the player runs it: "level0" of 10^4 game
// objects with transforms, "sharedassets0.assets" of 1,000 assets that its
// preload list names, queued through the scene manager and driven by the
// preload manager's frame step once per simulated 16 ms frame. Reported at
// the 4 ms and the 50 ms integration budgets: frames until the load is done
// and the largest main-thread time of one frame as a ratio to the budget.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace
{
    const int kGameObjectCount = 10000;
    const int kSharedAssetCount = 1000;
    const int32_t kPreloadDataTypeID = 150;
    const int32_t kEmptyObjectTypeID = 277625683;
    const double kFrameMilliseconds = 16.0;

    std::string gFolder;
    std::string gLevelPath;
    std::string gSharedPath;

    struct BudgetResult
    {
        int budget;
        double frames;
        double largestFrameMilliseconds;
    };
    BudgetResult gResults[2] = { { 4, 0, 0 }, { 50, 0, 0 } };

    bool WriteFile(const std::string& path, const dynamic_array<uint8_t>& bytes)
    {
        return WriteBytesToFile(bytes.data(), bytes.size(), core::string(path.c_str()));
    }

    // Game object 2i - 1 with transform 2i; the shared assets 2 to 1001 and
    // the preload list naming all of them as object 1.
    bool WriteFolder()
    {
        char folder[] = "/tmp/ozmar-scene-load-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return false;
        gFolder = folder;
        gLevelPath = gFolder + "/level0";
        gSharedPath = gFolder + "/sharedassets0.assets";

        PersistentManagerTestSupport::LoadFileBuilder level;
        for (int i = 1; i <= kGameObjectCount; ++i)
        {
            level.AddGameObject(2 * i - 1, { 2 * i }, "Object", true);
            level.AddTransform(2 * i, 2 * i - 1, float(i));
        }

        PersistentManagerTestSupport::LoadFileBuilder shared;
        dynamic_array<uint8_t> preload(kMemTempAlloc);
        SerializedFileTestSupport::ByteWriter out(preload, false);
        out.Put(int32_t(0)); // empty name
        out.Put(int32_t(kSharedAssetCount));
        for (int i = 0; i < kSharedAssetCount; ++i)
        {
            out.Put(int32_t(0));
            out.Put(int64_t(2 + i));
        }
        out.Put(int32_t(0)); // no dependencies
        out.Put(uint8_t(0)); // explicit data layout
        shared.AddObject(1, kPreloadDataTypeID, std::vector<uint8_t>(preload.begin(), preload.end()));
        for (int i = 0; i < kSharedAssetCount; ++i)
            shared.AddObject(2 + i, kEmptyObjectTypeID, std::vector<uint8_t>());
        return WriteFile(gLevelPath, level.Build()) && WriteFile(gSharedPath, shared.Build());
    }

    // What loading needs beyond the classes, made by the first benchmark and
    // ended before the runner's clean-up.
    struct SceneLoadEnvironment
    {
        SceneLoadEnvironment()
        {
            ExecutionOrderManager::InitializeClass();
            AwakeFromLoadQueue::InitializeClass();
            SerializedFileManager::Initialize();
            readThread = new AsyncReadScope();
            written = WriteFolder();
        }
        ~SceneLoadEnvironment()
        {
            DeleteFile(core::string(gLevelPath.c_str()));
            DeleteFile(core::string(gSharedPath.c_str()));
            rmdir(gFolder.c_str());
            ReleasePreloadManager();
            delete readThread;
            SerializedFileManager::Cleanup();
            ExecutionOrderManager::CleanupClass();
        }

        AsyncReadScope* readThread;
        bool written;
    };
    SceneLoadEnvironment* gEnvironment = nullptr;

    void SceneLoad(benchmark::State& state, ThreadPriority priority, BudgetResult& result)
    {
        if (gEnvironment == nullptr)
            gEnvironment = new SceneLoadEnvironment();
        if (!gEnvironment->written)
        {
            state.SkipWithError("could not write the scene's files");
            return;
        }
        RuntimeSceneManager& scenes = GetSceneManager();
        double frames = 0;
        double largest = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            PathNamePersistentManager* manager = new PathNamePersistentManager(kMemManager);
            PersistentManager* previous = GetPersistentManagerPtr();
            SetPersistentManager(manager);
            PreloadManager* preload = new PreloadManager();
            preload->SetThreadPriority(priority);
            scenes.SetPreloadManager(preload);
            state.ResumeTiming();

            InternalLoadSceneParameters parameters;
            parameters.loadingMode = kSceneLoadAdditive;
            OzmarScene* scene = nullptr;
            LoadSceneOperation* op = scenes.LoadSceneAsync(core::string("Assets/Bench.ozmar"), core::string(gLevelPath.c_str()),
                core::string(gSharedPath.c_str()), OzmarGUID(), 0, parameters, scene);
            while (!op->IsDone())
            {
                const uint64_t start = GetProfilerTime();
                preload->UpdatePreloading();
                const double milliseconds = double(TimeToNanoseconds(GetProfilerTime() - start)) / 1e6;
                largest = std::max(largest, milliseconds);
                frames += 1;
                if (milliseconds < kFrameMilliseconds)
                    CurrentThread::SleepForSeconds((kFrameMilliseconds - milliseconds) / 1000.0);
            }

            state.PauseTiming();
            op->Release();
            preload->Stop();
            scenes.UnloadSceneInternal(*scene, kUnloadAllEmbeddedSceneObjects);
            scenes.RemoveAndDeleteScene(*scene);
            scenes.SetPreloadManager(nullptr);
            delete preload;
            dynamic_array<int, 0> ids(kMemTempAlloc);
            Object::GetAllInstanceIDs(ids);
            for (int id : ids)
            {
                Object* object = Object::LookUpInstanceID(id);
                if (object != nullptr && object->IsPersistent())
                    DestroySingleObject(object);
            }
            SetPersistentManager(previous);
            delete manager;
            state.ResumeTiming();
        }
        result.frames = frames / double(state.iterations());
        result.largestFrameMilliseconds = largest;
        state.counters["frames"] = result.frames;
        state.counters["largest_frame_ms"] = largest;
        state.counters["budget_ms"] = result.budget;
    }

    void Engine_SceneLoad4ms(benchmark::State& state)
    {
        SceneLoad(state, kBelowNormalPriority, gResults[0]);
    }

    void Engine_SceneLoad50ms(benchmark::State& state)
    {
        SceneLoad(state, kHighPriority, gResults[1]);
    }

    BENCHMARK(Engine_SceneLoad4ms)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    BENCHMARK(Engine_SceneLoad50ms)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter&) {
        if (gEnvironment == nullptr)
            return;
        for (const BudgetResult& budget : gResults)
            printf("budget %d ms: %.1f frames to done, largest frame / budget: %.2f\n", budget.budget, budget.frames,
                budget.largestFrameMilliseconds / budget.budget);
    };
    program.tearDown = []() {
        delete gEnvironment;
        gEnvironment = nullptr;
    };
    return RunBenchmarkProgram(argc, argv, program);
}

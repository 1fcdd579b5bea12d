// The clean-up after a scene load on the real runtime: its full managed
// collection takes what scripts let go of during the load before the load
// completes, not at some later frame. Scenes load through the real loading
// thread; the C# fixture's garbage is let go from the clean-up's own
// callbacks, so only the collection that follows them can take it.
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/SceneManager/SceneLoadTestFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Testing/Testing.h"

#include <thread>

namespace
{
    // The loads' callback has no user data. Main thread only, but for the
    // workers of OnAnAttachedWorker, which the main thread joins.
    ScriptingClassPtr gGarbage = nullptr;
    bool gCallsFailed = false;
    int gLetGoCalls = 0;

    // A static method of the fixture's AfterLoadGarbage; null and noted
    // when it is missing or throws.
    MonoObject* Call(const char* name)
    {
        ScriptingMethodPtr method = gGarbage != nullptr ? scripting_class_get_method_from_name(gGarbage, name, 0) : nullptr;
        MonoObject* thrown = nullptr;
        MonoObject* const result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &thrown) : nullptr;
        gCallsFailed = gCallsFailed || method == nullptr || thrown != nullptr;
        return thrown == nullptr ? result : nullptr;
    }

    // Made and asked about on a worker that attaches and ends: a copy of the
    // garbage's address left on the main thread's stack would keep it alive
    // under the conservative collector.
    void OnAnAttachedWorker(void (*work)())
    {
        MonoDomain* const domain = mono_domain_get();
        std::thread worker([domain, work] {
            MonoThread* const thread = mono_thread_attach(domain);
            work();
            mono_thread_detach(thread);
        });
        worker.join();
    }

    bool gAlive = false;

    bool GarbageIsAlive()
    {
        OnAnAttachedWorker([] {
            MonoObject* const result = Call("IsAlive");
            gAlive = result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
        });
        return gAlive;
    }

    void LetGoDuringTheCleanup()
    {
        ++gLetGoCalls;
        Call("LetGo");
    }

    // The runtime runs before the loading thread's fixture starts.
    struct GarbageFixturePart
    {
        GarbageFixturePart()
            : image(LoadTestAssembly(ENGINE_CLEANUP_FIXTURE_ASSEMBLY))
            , garbage(image != nullptr ? scripting_class_from_name(image, "EngineCleanupFixture", "AfterLoadGarbage") : nullptr)
        {
            gGarbage = garbage;
            gCallsFailed = false;
            gLetGoCalls = 0;
        }

        MonoImage* image;
        ScriptingClassPtr garbage;
    };

    struct AfterLoadCollectionFixture : GarbageFixturePart, SceneLoadTesting::SceneLoadFixture
    {
        AfterLoadCollectionFixture() { REGISTER_GLOBAL_CALLBACK(cleanupAfterLoad, LetGoDuringTheCleanup); }

        ~AfterLoadCollectionFixture()
        {
            UNREGISTER_GLOBAL_CALLBACK(cleanupAfterLoad, LetGoDuringTheCleanup);
            gGarbage = nullptr;
        }
    };
}

INTEGRATION_TEST_SUITE(EngineCleanupScripts)
{
    TEST_FIXTURE(AfterLoadCollectionFixture, CleanupAfterLoad_CollectsWhatScriptsLetGoOfDuringIt_BeforeTheLoadCompletes)
    {
        CHECK(garbage != nullptr);
        if (garbage == nullptr)
            return;
        // Both activations that replace the loaded scenes run the clean-up.
        const SceneLoadingMode modes[] = { kSceneLoadFirstScene, kSceneLoadSingle };
        for (SceneLoadingMode mode : modes)
        {
            const int letGoBefore = gLetGoCalls;
            OnAnAttachedWorker([] { Call("Make"); });
            CHECK(GarbageIsAlive());
            ScopedConsoleTextRecorder quiet;
            LoadSceneOperation* op = Load(mode, true);
            StepUntilPerformed(*op);
            // Held until the clean-up's callbacks let it go.
            CHECK(GarbageIsAlive());
            // Up to the step that activates the scene, before the operations
            // queued behind it.
            for (int i = 0; i < 1000 && !op->IsDone(); ++i)
                preload.UpdatePreloadingSingleStep(kPreloadNone, 1000);
            CHECK(op->IsDone());
            CHECK_EQUAL(letGoBefore + 1, gLetGoCalls);
            CHECK(!GarbageIsAlive());
            preload.WaitForAllAsyncOperationsToComplete();
            op->Release();
        }
        CHECK(!gCallsFailed);
    }
}

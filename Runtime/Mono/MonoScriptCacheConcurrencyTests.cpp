// Script caches built, retained and released on a loading thread while the
// main thread does the same, and lazy method lookups from both: the
// registry and the lazy cache under their one lock. On the recording test
// runtime, whose classes here are all abstract and have no methods (the
// answers are the test's own, safe from any thread).
#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/LazyScriptCache.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

#include <string>
#include <thread>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    const int kClassCount = 8;
    const int kRounds = 400;

    mono_bool Abstract(MonoClass*) { return 1; }
    MonoMethod* NoMethods(MonoClass*, void**) { return nullptr; }
    MonoClass* NoParent(MonoClass*) { return nullptr; }

    MonoClass* FakeClass(int index)
    {
        return reinterpret_cast<MonoClass*>(uintptr_t(0x8000 + 0x100 * index));
    }

    // One thread's share: find or build a cache and take a reference under
    // the lock, look a method up by name, and let every second cache go at
    // once; the rest go at the end.
    void Work(int seed, std::vector<MonoScriptCache*>& kept)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            const int index = (round + seed) % kClassCount;
            MonoScriptCache* cache;
            {
                MonoScriptCacheLock lock;
                cache = FindOrCreateMonoScriptCache(FakeClass(index), nullptr, 0);
                cache->Retain();
            }
            const std::string name = "Method" + std::to_string(round % 16);
            Scripting::FindMethodCached(FakeClass(index), name.c_str());
            if (round % 2 == 0)
                cache->Release();
            else
                kept.push_back(cache);
        }
        for (MonoScriptCache* cache : kept)
            cache->Release();
        kept.clear();
    }
}

UNIT_TEST_SUITE(MonoScriptCacheConcurrency)
{
    TEST(CachesOfALoadingThreadAndTheMainThread_ShareTheRegistry_AndAllGoWhenReleased)
    {
        ScopedFakeMonoRuntime fake;
        CHECK(fake.IsBound());
        mono_ozmar_class_is_abstract = &Abstract;
        mono_class_get_methods = &NoMethods;
        mono_class_get_parent = &NoParent;
        ScopedScriptingManager scope;

        std::vector<MonoScriptCache*> loadingKept;
        std::vector<MonoScriptCache*> mainKept;
        std::thread loading([&loadingKept] { Work(3, loadingKept); });
        Work(0, mainKept);
        loading.join();

        for (int index = 0; index < kClassCount; ++index)
            CHECK_NULL(scope.manager->GetMonoScriptCache(MonoScriptCache::KeyForClass(FakeClass(index))));
        LazyScriptCache* lazy = LazyScriptCache::Get();
        CHECK_NOT_NULL(lazy);
        // Sixteen names per thread, on classes the other thread never pairs them with.
        CHECK_EQUAL(size_t(32), lazy->GetEntryCount());
        lazy->ClearCache();
    }
}

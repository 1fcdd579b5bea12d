// Threads attached to the runtime fetching one class at once: one record is
// published, every thread gets it, the other builds are freed.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/RecordingScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace SerializationTesting;

UNIT_TEST_SUITE(SerializationCacheConcurrency)
{
    TEST(EightThreadsFetchingOneClass_GetTheOneRecordPublished)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScopedRecordingTraits traits;
        ScriptingClassPtr klass = FixtureClass("FieldSelection");
        MonoDomain* domain = mono_domain_get();
        const int kThreads = 8;
        std::atomic<int> ready(0);
        std::atomic<bool> go(false);
        std::vector<SerializationCache::Data*> results(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back([&, i] {
                ScopedThreadAttach attach(domain);
                ready.fetch_add(1);
                while (!go.load())
                    std::this_thread::yield();
                results[i] = SerializationCache::FetchData(klass);
            });
        }
        while (ready.load() < kThreads)
            std::this_thread::yield();
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        CHECK_NOT_NULL(results[0]);
        for (SerializationCache::Data* result : results)
            CHECK_EQUAL(results[0], result);
        CHECK_EQUAL(results[0], SerializationCache::FetchData(klass));
        CHECK_EQUAL(1u, SerializationCache::GetRecordCount());
        CHECK_EQUAL(7u, SerializationCache::FetchCommands(results[0], TransferRequestSignature { kStreamedBinaryRead, false })->size());
    }
}

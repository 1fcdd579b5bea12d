// The sampler map from several threads at once, for the thread sanitizer.
#include "Runtime/Scripting/ScriptingProfiler.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <thread>
#include <vector>

INTEGRATION_TEST_SUITE(ScriptingProfilerConcurrency)
{
    TEST(GetOrCreateSampler_ThreadsEnteringANewMethodAtOnce_CreateOneSampler)
    {
        MonoLayerRuntime();
        profiling::ScriptingProfiler* const profiler = profiling::GetScriptingProfiler();
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        // Methods of the core library no test samples otherwise.
        MonoClass* const klass = mono_class_from_name(mono_get_corlib(), "System", "Version");
        void* iterator = nullptr;
        std::vector<MonoMethod*> methods;
        while (MonoMethod* const method = mono_class_get_methods(klass, &iterator))
            methods.push_back(method);
        CHECK(methods.size() > 4);

        const size_t before = profiler->GetSamplerCount();
        const int kThreads = 4;
        std::atomic<int> ready(0);
        std::vector<std::vector<profiling::Marker*> > seen(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t] {
                // As the runtime's own threads, which report the calls.
                MonoThread* const attached = mono_thread_attach(mono_get_root_domain());
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                {
                }
                for (MonoMethod* method : methods)
                    seen[t].push_back(profiler->GetOrCreateSampler(method));
                mono_thread_detach(attached);
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        CHECK_EQUAL(before + methods.size(), profiler->GetSamplerCount());
        for (int t = 1; t < kThreads; ++t)
        {
            for (size_t i = 0; i < methods.size(); ++i)
                CHECK(seen[t][i] == seen[0][i]);
        }
    }
}

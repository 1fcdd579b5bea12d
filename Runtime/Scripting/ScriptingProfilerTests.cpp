// The scripting profiler on the real runtime, observed through the profiler
// core's listeners (marker events, new markers, thread registrations); the
// legacy runtime's event masks through the recording test runtime.
#include "Runtime/Scripting/ScriptingProfiler.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvokeProfiler.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/ArgvTestSupport.h"

#include <string>
#include <thread>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    // The engine's assemblies with their class tables (the core table
    // built), and the profiler fixture.
    struct ProfilerFixture
    {
        ProfilerFixture()
            : classes(*scope.manager)
            , image(LoadTestAssembly(SCRIPTING_PROFILER_FIXTURE_ASSEMBLY))
            , profiler(profiling::GetScriptingProfiler())
        {
            if (classes.loaded)
                GetCoreScriptingClasses();
        }

        ScriptingClassPtr Class(const char* nameSpace, const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
        }

        static ScriptingMethodPtr MethodOf(ScriptingClassPtr klass, const char* name)
        {
            return klass != nullptr ? scripting_class_get_method_from_name(klass, name, -1) : nullptr;
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        MonoImage* image;
        profiling::ScriptingProfiler* profiler;
    };

    // Every event of the named markers, as "name event" lines.
    struct MarkerEvents
    {
        explicit MarkerEvents(std::initializer_list<const char*> names)
        {
            profiling::ProfilerManager* const manager = profiling::GetProfilerManagerPtr();
            for (const char* name : names)
            {
                profiling::Marker* const marker = manager != nullptr ? manager->GetMarker(name) : nullptr;
                if (marker == nullptr)
                    continue;
                records.emplace_back(new profiling::MarkerCallbackRecord(&MarkerEvents::OnEvent, this));
                markers.push_back(marker);
                manager->RegisterMarkerCallback(records.back(), marker);
            }
        }

        ~MarkerEvents()
        {
            for (size_t i = 0; i < markers.size(); ++i)
            {
                profiling::GetProfilerManagerPtr()->UnregisterMarkerCallback(records[i], markers[i]);
                delete records[i];
            }
        }

        static void OnEvent(const profiling::Marker* marker, uint16_t eventType, uint16_t dataCount, const profiling::ProfilerMarkerData* data,
            void* userData)
        {
            std::string line = std::string(marker->GetName()) + " " + std::to_string(eventType);
            for (uint16_t i = 0; i < dataCount; ++i)
            {
                int64_t value = 0;
                memcpy(&value, data[i].ptr, data[i].size < sizeof(value) ? data[i].size : sizeof(value));
                line += " type " + std::to_string(data[i].type) + " size " + std::to_string(data[i].size) + " value " + std::to_string(value);
            }
            static_cast<MarkerEvents*>(userData)->lines += line + "\n";
        }

        std::vector<profiling::MarkerCallbackRecord*> records;
        std::vector<profiling::Marker*> markers;
        std::string lines;
    };

    // A profiler instance of the test's own, installed as the engine's.
    struct InstalledProfiler
    {
        InstalledProfiler()
            : profiler(kMemTest)
            , previous(profiling::Profiler::s_ProfilerInstance.exchange(&profiler))
        {
        }
        ~InstalledProfiler()
        {
            profiling::Profiler::UnregisterNewThreadCallback(&InstalledProfiler::OnNewThread, this);
            profiling::Profiler::s_ProfilerInstance.store(previous);
        }

        static void OnNewThread(const profiling::ProfilerThreadDesc* thread, void* userData)
        {
            static_cast<InstalledProfiler*>(userData)->threads += std::string(thread->groupName) + " " + thread->name + "\n";
        }

        void Listen() { profiling::Profiler::RegisterNewThreadCallback(&InstalledProfiler::OnNewThread, this); }

        profiling::Profiler profiler;
        profiling::Profiler* previous;
        std::string threads;
    };

    // Begins of every method sampler created from now on (category
    // Scripts), as "name" lines; listening for new markers also makes the
    // runtime's call callbacks take samples.
    struct MethodSamples
    {
        MethodSamples() { profiling::GetProfilerManagerPtr()->RegisterNewMarkerCallback(&MethodSamples::OnNewMarker, this); }
        ~MethodSamples()
        {
            profiling::ProfilerManager* const manager = profiling::GetProfilerManagerPtr();
            manager->UnregisterNewMarkerCallback(&MethodSamples::OnNewMarker, this);
            for (size_t i = 0; i < markers.size(); ++i)
            {
                manager->UnregisterMarkerCallback(records[i], markers[i]);
                delete records[i];
            }
        }

        static void OnNewMarker(profiling::Marker* marker, void* userData)
        {
            MethodSamples& self = *static_cast<MethodSamples*>(userData);
            if (marker->GetCategory() != 1 || !self.listening)
                return;
            self.records.push_back(new profiling::MarkerCallbackRecord(&MethodSamples::OnEvent, userData));
            self.markers.push_back(marker);
            profiling::GetProfilerManagerPtr()->RegisterMarkerCallback(self.records.back(), marker);
        }

        static void OnEvent(const profiling::Marker* marker, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void* userData)
        {
            MethodSamples& self = *static_cast<MethodSamples*>(userData);
            Mutex::AutoLock lock(self.mutex);
            if (eventType == profiling::kProfilerMarkerEventBegin)
                self.begun += std::string(marker->GetName()) + "\n";
        }

        std::string Begun()
        {
            Mutex::AutoLock lock(mutex);
            return begun;
        }

        bool listening = true;
        Mutex mutex;
        std::vector<profiling::MarkerCallbackRecord*> records;
        std::vector<profiling::Marker*> markers;
        std::string begun;
    };

    // An engine profiler before the runtime starts, so that the runtime's
    // call hooks go in; then the fixture.
    struct FreshProcessProfiler
    {
        profiling::ScriptingProfiler* Profiler()
        {
            CHECK(fixture.profiler != nullptr);
            return fixture.profiler;
        }

        InstalledProfiler installed;
        ProfilerFixture fixture;
    };

    bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    struct ScopedRuntimeVersion
    {
        explicit ScopedRuntimeVersion(ScriptingRuntimeVersion version)
            : previous(ScriptingManager::GetScriptingRuntimeVersion())
        {
            ScriptingManager::SetScriptingRuntimeVersion(version);
        }
        ~ScopedRuntimeVersion() { ScriptingManager::SetScriptingRuntimeVersion(previous); }
        ScriptingRuntimeVersion previous;
    };
}

INTEGRATION_TEST_SUITE(ScriptingProfiler)
{
    TEST_FIXTURE(ProfilerFixture, SamplerNames_AreClassDotMethod_AndForACoroutineStepOwnerDotCoroutineWithTheStep)
    {
        CHECK(profiler != nullptr && classes.loaded);
        ScriptingClassPtr const player = Class("", "Player");
        ScriptingClassPtr const gun = Class("", "Gun");
        ScriptingClassPtr step = nullptr;
        dynamic_array<ScriptingClassPtr> nested(kMemTempAlloc);
        scripting_class_get_nested_types(gun, nested);
        for (ScriptingClassPtr klass : nested)
        {
            if (strncmp(scripting_class_get_name(klass), "<Fire>", 6) == 0)
                step = klass;
        }
        CHECK(step != nullptr);

        profiling::Marker* const update =
            profiler->GetOrCreateSampler(MethodOf(player, "Update"), "Update", nullptr, nullptr, profiling::Marker::kFlagScriptInvoke);
        CHECK_EQUAL(std::string("Player.Update()"), update->GetName());
        CHECK_EQUAL(1, update->GetCategory());
        CHECK_EQUAL(32, update->GetFlags());
        // Found again by its method, not made twice.
        CHECK(update == profiler->GetOrCreateSampler(MethodOf(player, "Update"), "Update", nullptr, nullptr, 32));

        ScriptingMethodPtr const moveNext = MethodOf(step, "MoveNext");
        profiling::Marker* const fire = profiler->GetOrCreateSampler(moveNext, "MoveNext", gun, nullptr, 32);
        CHECK_EQUAL(std::string("Gun.Fire() [Coroutine: MoveNext]"), fire->GetName());
        // A context method names the step and keys the sampler.
        profiling::Marker* const byContext = profiling::ScriptingProfiler::CreateScriptingMethodSampler(kMemTest, MethodOf(player, "Update"),
            "Update", gun, moveNext, 32);
        CHECK_EQUAL(std::string("Gun.Fire() [Coroutine: MoveNext]"), byContext->GetName());
        CHECK(fire == byContext);
    }

    TEST_FIXTURE(ProfilerFixture, IgnoredMethods_OpenSamplesThemselves_AndGetNoSamplerFromTheRuntimeCallbacks)
    {
        CHECK(profiler != nullptr && classes.loaded);
        ScriptingClassPtr const engineProfiler = CoreModuleClass("OzmarEngine.Profiling", "Profiler");
        ScriptingClassPtr const sampler = CoreModuleClass("OzmarEngine.Profiling", "CustomSampler");
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        CHECK(core.ProfilerMarker != nullptr && core.ProfilerMarker_AutoScope != nullptr);
        profiling::ScriptingProfiler::LookupIgnoredMethods();
        CHECK(profiler->GetIgnoredClass() != nullptr);

        struct Case
        {
            ScriptingClassPtr klass;
            const char* method;
            bool ignored;
        };
        const Case cases[] = {
            { engineProfiler, "BeginSample", true },
            { engineProfiler, "EndSample", true },
            { engineProfiler, "GetTotalAllocatedMemory", false },
            { sampler, "Begin", true },
            { sampler, "End", true },
            { core.ProfilerMarker, "Begin", true },
            { core.ProfilerMarker, "Auto", true },
            { core.ProfilerMarker_AutoScope, "Dispose", true },
            { profiler->GetIgnoredClass(), "BeginSample", true },
            { profiler->GetIgnoredClass(), "EndSample", true },
            { Class("ScriptingProfilerFixture", "Plain"), "Call", false },
        };
        for (const Case& entry : cases)
        {
            ScriptingMethodPtr const method = MethodOf(entry.klass, entry.method);
            CHECK(method != nullptr);
            CHECK_EQUAL(entry.ignored, profiler->IsIgnoredProfilerMethod(method, entry.method));
            profiling::Marker* const marker = profiler->GetOrCreateSampler(method);
            CHECK_EQUAL(entry.ignored, marker == nullptr);
            if (marker != nullptr)
                CHECK_EQUAL(64, marker->GetFlags());
        }
        CHECK(profiler->IsIgnoredProfilerMethod(nullptr, "runtime_invoke_void"));
        CHECK(profiler->IsIgnoredProfilerMethod(MethodOf(Class("ScriptingProfilerFixture", "Plain"), "Call"), "runtime_invoke_void__this__"));
    }

    TEST_FIXTURE(ProfilerFixture, ClearCache_BeforeADomainUnload_EmptiesTheSamplerMap_AndTheIgnoredClassIsLookedUpAgain)
    {
        CHECK(profiler != nullptr && classes.loaded);
        profiling::ScriptingProfiler::LookupIgnoredMethods();
        profiler->GetOrCreateSampler(MethodOf(Class("ScriptingProfilerFixture", "Plain"), "Call"));
        CHECK(profiler->GetSamplerCount() > 0);

        profiling::ScriptingProfiler::ClearCache();
        CHECK_EQUAL(0u, profiler->GetSamplerCount());
        CHECK(profiler->GetIgnoredClass() == nullptr);
        profiling::ScriptingProfiler::LookupIgnoredMethods();
        CHECK(profiler->GetIgnoredClass() != nullptr);
    }

    TEST_FIXTURE(ProfilerFixture, CallSampleInstanceIdentifier_IsTheBoundEngineObjects_OnTheMainThreadOnly)
    {
        CHECK(classes.loaded);
        GameObject* const gameObject = CreateObjectFromCode<GameObject>();
        ScriptingObjectPtr const wrapper = Scripting::ScriptingWrapperFor(gameObject);
        CHECK_EQUAL(gameObject->GetInstanceID(), scripting_invoke_profiler_instance_id(wrapper));
        ScriptingExceptionPtr exception;
        ScriptingObjectPtr const plain = scripting_object_new_and_invoke_default_constructor(Class("ScriptingProfilerFixture", "Plain"), &exception);
        CHECK_EQUAL(0, scripting_invoke_profiler_instance_id(plain));
        CHECK_EQUAL(0, scripting_invoke_profiler_instance_id(ScriptingObjectPtr()));
        int onWorker = -1;
        std::thread([&] { onWorker = scripting_invoke_profiler_instance_id(wrapper); }).join();
        CHECK_EQUAL(0, onWorker);
        // Nothing records in this player, so no call sample is begun.
        CHECK(scripting_invoke_profiler_begin(MethodOf(Class("", "Player"), "Update"), nullptr, nullptr, wrapper) == nullptr);
        DestroySingleObject(gameObject);
    }

    TEST_FIXTURE(ProfilerFixture, CallSampleInstanceIdentifier_OfAScriptComponent_IsTheComponentsOwn)
    {
        CHECK(classes.loaded);
        ScriptingClassPtr const player = Class("", "Player");
        CHECK(player != nullptr);
        if (player == nullptr)
            return;
        MonoBehaviour* const behaviour =
            static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        behaviour->GetMonoReference().SetClass(behaviour, player, ScriptingObjectPtr());
        ScriptingObjectPtr const instance = behaviour->GetInstance();
        CHECK(!instance.IsNull());
        CHECK(behaviour->GetInstanceID() != 0);
        CHECK_EQUAL(behaviour->GetInstanceID(), scripting_invoke_profiler_instance_id(instance));
        int onWorker = -1;
        std::thread([&] { onWorker = scripting_invoke_profiler_instance_id(instance); }).join();
        CHECK_EQUAL(0, onWorker);
        DestroySingleObject(behaviour);
    }

    TEST(RuntimeEvents_CollectionResizeAndAllocationMarkers_CarryTheirEventsAndValues)
    {
        MarkerEvents events({ "GC.Collect", "GC.Resize", "GC.Alloc", "GC.Finalizer", "Mono.DomainUnload", "Mono.JIT" });
        CHECK_EQUAL(6u, events.markers.size());
        CHECK_EQUAL(8, events.markers[0]->GetFlags());
        CHECK_EQUAL(17, events.markers[1]->GetCategory());
        CHECK_EQUAL(23, events.markers[2]->GetCategory());
        CHECK_EQUAL(15, events.markers[5]->GetCategory());

        using profiling::ScriptingProfiler;
        for (int event = 0; event < 10; ++event)
            ScriptingProfiler::OnCollectionEvent(nullptr, event, 0);
        for (int event = 0; event < 10; ++event)
            ScriptingProfiler::OnLegacyCollectionEvent(nullptr, event, 0);
        ScriptingProfiler::OnHeapResize(nullptr, int64_t(1) << 33);
        ScriptingProfiler::OnAllocation(nullptr, mono_object_new(MonoLayerRuntime().domain, mono_get_object_class()));
        ScriptingProfiler::OnFinalizing(nullptr);
        ScriptingProfiler::OnFinalized(nullptr);
        ScriptingProfiler::OnDomainUnloading(nullptr, nullptr);
        ScriptingProfiler::OnDomainUnloaded(nullptr, nullptr);
        ScriptingProfiler::OnJitBegin(nullptr, nullptr);
        ScriptingProfiler::OnJitFailed(nullptr, nullptr);
        CHECK_EQUAL(std::string("GC.Collect 0\nGC.Collect 1\nGC.Collect 0\nGC.Collect 1\n"
                                "GC.Resize 2 type 4 size 8 value 8589934592\n"
                                "GC.Alloc 0 type 3 size 4 value 16\nGC.Alloc 1\n"
                                "GC.Finalizer 0\nGC.Finalizer 1\nMono.DomainUnload 0\nMono.DomainUnload 1\nMono.JIT 0\nMono.JIT 1\n"),
            events.lines);
    }

    TEST(ThreadStart_ReportedTwice_RegistersTheThreadOnce_AsHashAndItsIdentifier_InScriptingThreads)
    {
        InstalledProfiler installed;
        installed.Listen();
        uint64_t registeredAfterEnd = 1;
        std::thread([&] {
            profiling::ScriptingProfiler::OnThreadStart(nullptr, 140737);
            profiling::ScriptingProfiler::OnThreadStart(nullptr, 140737);
            profiling::ScriptingProfiler::OnThreadEnd(nullptr, 140737);
            registeredAfterEnd = profiler_get_thread_id();
        }).join();
        CHECK_EQUAL(std::string("Scripting Threads #140737\n"), installed.threads);
        CHECK_EQUAL(0u, registeredAfterEnd);
    }

    TEST(EventSelection_LegacyRuntimeWithDeepProfiling_SelectsCallEvents_OtherwiseTheDefaultEvents_AndTheLatestRuntimeAFilter)
    {
        MonoLayerRuntime();
        profiling::ScriptingProfiler* const profiler = profiling::GetScriptingProfiler();
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        InstalledProfiler installed;
        const bool deep = profiler->IsDeepProfilerEnabled();
        {
            ScopedFakeMonoRuntime fake;
            mono_profiler_set_events = &RecordProfilerEvents;
            mono_profiler_set_call_instrumentation_filter_callback = &RecordProfilerCallFilter;
            struct Case
            {
                ScriptingRuntimeVersion version;
                bool deep;
                int events;
                MonoProfilerCallInstrumentationFilterCallback filter;
            };
            const Case cases[] = {
                { kScriptingRuntimeVersionLegacy, true, 0x1380, nullptr },
                { kScriptingRuntimeVersionLegacy, false, 0x380, nullptr },
                { kScriptingRuntimeVersionLatest, true, 0x380, &profiling::ScriptingProfiler::AllMethodsFilter },
                { kScriptingRuntimeVersionLatest, false, 0x380, &profiling::ScriptingProfiler::StaticConstructorFilter },
            };
            for (const Case& entry : cases)
            {
                ScopedRuntimeVersion version(entry.version);
                gRecordedProfilerSelection.events = -1;
                gRecordedProfilerSelection.filter = nullptr;
                profiler->SetDeepProfilerEnabled(entry.deep);
                profiler->UpdateRegisteredScriptingEvents();
                CHECK_EQUAL(entry.events, gRecordedProfilerSelection.events);
                CHECK(entry.filter == gRecordedProfilerSelection.filter);
            }
        }
        profiler->SetDeepProfilerEnabled(deep);
    }

    TEST_FIXTURE(ProfilerFixture, InstrumentationFilters_EveryMethodWithDeepProfiling_ElseOnlyStaticConstructors)
    {
        ScriptingClassPtr const withConstructor = Class("ScriptingProfilerFixture", "WithStaticConstructor");
        ScriptingMethodPtr const constructor = MethodOf(withConstructor, ".cctor");
        ScriptingMethodPtr const call = MethodOf(Class("ScriptingProfilerFixture", "Plain"), "Call");
        CHECK(constructor != nullptr && call != nullptr);
        CHECK_EQUAL(106, profiling::ScriptingProfiler::StaticConstructorFilter(nullptr, constructor));
        CHECK_EQUAL(0, profiling::ScriptingProfiler::StaticConstructorFilter(nullptr, call));
        CHECK_EQUAL(106, profiling::ScriptingProfiler::AllMethodsFilter(nullptr, constructor));
        CHECK_EQUAL(106, profiling::ScriptingProfiler::AllMethodsFilter(nullptr, call));
    }

    // The runtime's own call callbacks, with an engine profiler present at
    // start-up so that the hooks go in: a fresh process.
    TEST(RuntimeCallSamples_WithoutDeepProfiling_OnlyStaticConstructors_WithItEveryMethodButTheIgnored)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingProfiler.RuntimeCallSamples_WithoutDeepProfiling_OnlyStaticConstructors_WithItEveryMethodButTheIgnored");
            return;
        }
        FreshProcessProfiler fresh;
        ProfilerFixture& fixture = fresh.fixture;
        profiling::ScriptingProfiler* const profiler = fresh.Profiler();
        if (profiler == nullptr)
            return;
        ScriptingClassPtr const sampled = fixture.Class("ScriptingProfilerFixture", "Sampled");
        MethodSamples samples;

        profiler->SetDeepProfilerEnabled(false);
        profiler->UpdateRegisteredScriptingEvents();
        MonoObject* exception = nullptr;
        mono_runtime_invoke(ProfilerFixture::MethodOf(sampled, "FirstForStaticConstructorsOnly"), nullptr, nullptr, &exception);
        CHECK_EQUAL(std::string("WithStaticConstructor..cctor()\n"), samples.Begun());

        profiler->SetDeepProfilerEnabled(true);
        profiler->UpdateRegisteredScriptingEvents();
        mono_runtime_invoke(ProfilerFixture::MethodOf(sampled, "FirstForDeepProfiling"), nullptr, nullptr, &exception);
        const std::string deep = samples.Begun();
        CHECK(Contains(deep, "Sampled.FirstForDeepProfiling()\n"));
        CHECK(Contains(deep, "Profiler.GetTotalAllocatedMemory()\n"));
        CHECK(!Contains(deep, "BeginSample"));
        CHECK(!Contains(deep, "EndSample"));
        CHECK(!Contains(deep, "runtime_invoke"));

        profiler->SetDeepProfilerEnabled(false);
        profiler->UpdateRegisteredScriptingEvents();
        samples.listening = false;

        // A real collection begins and ends "GC.Collect".
        MarkerEvents collections({ "GC.Collect" });
        mono_gc_collect(mono_gc_max_generation());
        CHECK(Contains(collections.lines, "GC.Collect 0\nGC.Collect 1\n"));
    }

    // The switch is read when the runtime start-up makes the profiler; the
    // runtime's call callbacks then sample every method without being told.
    TEST(TheDeepProfilingSwitch_OnTheCommandLineAtStartUp_MakesTheRuntimeSampleEveryMethod)
    {
        if (!IsFreshTestProcess())
        {
            MonoLayerRuntime();
            CHECK(!HasARGV("deepprofiling"));
            CHECK(profiling::GetScriptingProfiler() != nullptr && !profiling::GetScriptingProfiler()->IsDeepProfilerEnabled());
            RunAloneInFreshTestProcessAndCheck("ScriptingProfiler.TheDeepProfilingSwitch_OnTheCommandLineAtStartUp_MakesTheRuntimeSampleEveryMethod");
            return;
        }
        CHECK(profiling::GetScriptingProfiler() == nullptr);
        ScopedExtraArguments option({ "-deepprofiling" });
        FreshProcessProfiler fresh;
        ProfilerFixture& fixture = fresh.fixture;
        profiling::ScriptingProfiler* const profiler = fresh.Profiler();
        if (profiler == nullptr)
            return;
        CHECK(profiler->IsDeepProfilerEnabled());
        MethodSamples samples;
        profiler->UpdateRegisteredScriptingEvents();
        MonoObject* exception = nullptr;
        mono_runtime_invoke(ProfilerFixture::MethodOf(fixture.Class("ScriptingProfilerFixture", "Sampled"), "FirstForDeepProfiling"), nullptr,
            nullptr, &exception);
        CHECK(Contains(samples.Begun(), "Sampled.FirstForDeepProfiling()\n"));
        CHECK(Contains(samples.Begun(), "Profiler.GetTotalAllocatedMemory()\n"));
        samples.listening = false;
    }
}

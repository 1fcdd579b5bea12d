#include "Runtime/Scripting/ScriptingProfiler.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/StringBuilder.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Profiler/MemoryProfilerStats.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingProfilerHooks.h"
#include "Runtime/Utilities/Argv.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>

namespace
{
    const uint16_t kScriptsCategory = 1;
    const uint16_t kLoadingCategory = 15;
    const uint16_t kGCCategory = 17;
    const uint16_t kNativeMemCategory = 23;

    profiling::Marker gGCCollectMarker(kGCCategory, "GC.Collect", 8);
    profiling::Marker1<int64_t> gGCResizeMarker(kGCCategory, "GC.Resize", 0, "New size");
    profiling::Marker1<uint32_t> gGCAllocMarker(kNativeMemCategory, "GC.Alloc", 0, "size");
    profiling::Marker gGCFinalizerMarker(kGCCategory, "GC.Finalizer", 0);
    profiling::Marker gDomainUnloadMarker(kGCCategory, "Mono.DomainUnload", 0);
    profiling::Marker gJitMarker(kLoadingCategory, "Mono.JIT", 0);

    const char kScriptingThreadsGroup[] = "Scripting Threads";

    // Collection events: the current runtime's before stop-the-world and
    // after restart-the-world; the legacy runtime's start and end.
    const int kCollectionBegin = 6;
    const int kCollectionEnd = 9;
    const int kLegacyCollectionBegin = 0;
    const int kLegacyCollectionEnd = 5;

    // Enter, leave, tail call and exception leave instrumentation.
    const MonoProfilerCallInstrumentationFlags kInstrumentCalls = 106;

    // Legacy event masks: allocations, collections and threads, with method
    // enter and leave for deep profiling.
    const int kLegacyDefaultEvents = 0x380;
    const int kLegacyDeepProfilingEvents = 0x1380;

    // Main thread: set by Initialize, cleared by Shutdown.
    profiling::ScriptingProfiler* s_ScriptingProfilerInstance = nullptr;

    // The runtime the hooks went into: it keeps every profiler it was
    // given, so each set is installed once per runtime. The thread and call
    // hooks need an engine profiler; a later instance adds them when the
    // first had none.
    void* s_BaseHooksInstalledInto = nullptr;
    void* s_ProfilerHooksInstalledInto = nullptr;
    MonoProfilerHandle s_RuntimeProfiler = nullptr;

    void* CurrentRuntime()
    {
        return reinterpret_cast<void*>(mono_profiler_install);
    }

    bool IsLatestRuntime()
    {
        return ScriptingManager::GetScriptingRuntimeVersion() != kScriptingRuntimeVersionLegacy;
    }

    bool StartsWith(const char* text, const char* prefix)
    {
        return text != nullptr && strncmp(text, prefix, strlen(prefix)) == 0;
    }

    bool ClassIs(ScriptingClassPtr klass, const char* nameSpace, const char* name)
    {
        const char* const classNamespace = scripting_class_get_namespace(klass);
        const char* const className = scripting_class_get_name(klass);
        return classNamespace != nullptr && className != nullptr && strcmp(classNamespace, nameSpace) == 0 && strcmp(className, name) == 0;
    }

    // Method samples are taken while a profiler records or somebody listens
    // for new markers.
    bool MethodSamplesWanted()
    {
        if (profiler_is_enabled())
            return true;
        const profiling::ProfilerManager* const manager = profiling::GetProfilerManagerPtr();
        return manager != nullptr && manager->GetNewMarkerCallbacksCount() != 0;
    }

    void BeginMethodSample(MonoMethod* method)
    {
        if (s_ScriptingProfilerInstance == nullptr || !MethodSamplesWanted())
            return;
        if (profiling::Marker* const sampler = s_ScriptingProfilerInstance->GetOrCreateSampler(method))
            profiler_begin(sampler);
    }

    void EndMethodSample(MonoMethod* method)
    {
        if (s_ScriptingProfilerInstance == nullptr || !MethodSamplesWanted())
            return;
        if (profiling::Marker* const sampler = s_ScriptingProfilerInstance->GetOrCreateSampler(method))
            profiler_end(sampler);
    }

    void RegisterScriptingThread(const char* name)
    {
        if (profiler_is_available())
            profiling::Profiler::InitializeUserThread(kScriptingThreadsGroup, name);
    }

    // The runtime profiler and the collection hooks every instance needs.
    void InstallBaseHooks()
    {
        using profiling::ScriptingProfiler;
        if (s_BaseHooksInstalledInto == CurrentRuntime())
            return;
        s_BaseHooksInstalledInto = CurrentRuntime();
        s_ProfilerHooksInstalledInto = nullptr;
        scripting_profiler_install(nullptr, &ScriptingProfiler::OnShutdown);
        s_RuntimeProfiler = nullptr;
        if (IsLatestRuntime())
        {
            s_RuntimeProfiler = scripting_profiler_create();
            scripting_profiler_install_gc(&ScriptingProfiler::OnCollectionEvent, &ScriptingProfiler::OnHeapResize);
        }
        else
        {
            scripting_profiler_install_gc(&ScriptingProfiler::OnLegacyCollectionEvent, &ScriptingProfiler::OnHeapResize);
        }
    }

    // With an engine profiler: the thread, call, allocation and domain hooks.
    void InstallProfilerHooks()
    {
        using profiling::ScriptingProfiler;
        if (!profiler_is_available() || s_ProfilerHooksInstalledInto == CurrentRuntime())
            return;
        s_ProfilerHooksInstalledInto = CurrentRuntime();

        scripting_profiler_install_thread(&ScriptingProfiler::OnThreadStart, &ScriptingProfiler::OnThreadEnd);
        if (IsLatestRuntime())
        {
            MonoProfilerHandle const handle = s_RuntimeProfiler;
            if (handle == nullptr)
                return;
#define SET_RUNTIME_CALLBACK(setter, callback) \
    if (setter != nullptr)                     \
    setter(handle, callback)
            SET_RUNTIME_CALLBACK(mono_profiler_set_thread_name_callback, &ScriptingProfiler::OnThreadName);
            SET_RUNTIME_CALLBACK(mono_profiler_set_domain_unloading_callback, &ScriptingProfiler::OnDomainUnloading);
            SET_RUNTIME_CALLBACK(mono_profiler_set_domain_unloaded_callback, &ScriptingProfiler::OnDomainUnloaded);
            SET_RUNTIME_CALLBACK(mono_profiler_set_gc_allocation_callback, &ScriptingProfiler::OnAllocation);
            SET_RUNTIME_CALLBACK(mono_profiler_set_gc_finalizing_callback, &ScriptingProfiler::OnFinalizing);
            SET_RUNTIME_CALLBACK(mono_profiler_set_gc_finalized_callback, &ScriptingProfiler::OnFinalized);
            SET_RUNTIME_CALLBACK(mono_profiler_set_method_enter_callback, &ScriptingProfiler::OnMethodEnter);
            SET_RUNTIME_CALLBACK(mono_profiler_set_method_leave_callback, &ScriptingProfiler::OnMethodLeave);
            SET_RUNTIME_CALLBACK(mono_profiler_set_method_tail_call_callback, &ScriptingProfiler::OnMethodTailCall);
            SET_RUNTIME_CALLBACK(mono_profiler_set_method_exception_leave_callback, &ScriptingProfiler::OnMethodExceptionLeave);
#undef SET_RUNTIME_CALLBACK
        }
        else
        {
            scripting_profiler_install_enter_leave(&ScriptingProfiler::OnLegacyMethodEnter, &ScriptingProfiler::OnLegacyMethodLeave);
            scripting_profiler_install_allocation(&ScriptingProfiler::OnLegacyAllocation);
        }
    }

    // The class name between a leading "<" and the first ">" (the
    // coroutine a compiler-made class stands for), else all of it.
    void AppendCoroutineName(core::StringBuilder& builder, const char* className)
    {
        if (className == nullptr)
            return;
        const char* const close = className[0] == '<' ? strchr(className, '>') : nullptr;
        if (close != nullptr)
            builder.append(className + 1, size_t(close - className - 1));
        else
            builder.append(className);
    }
}

namespace profiling
{
    ScriptingProfiler* GetScriptingProfiler()
    {
        return s_ScriptingProfilerInstance;
    }

    ScriptingProfiler::ScriptingProfiler(MemLabelId label)
        : m_IgnoredClass(nullptr)
        , m_Samplers(label)
        , m_DeepProfiling(false)
        , m_RuntimeProfiler(nullptr)
        , m_Label(label)
    {
        InstallBaseHooks();
        InstallProfilerHooks();
        m_RuntimeProfiler = s_RuntimeProfiler;
        if (profiler_is_available())
        {
            REGISTER_GLOBAL_CALLBACK(beforeDomainUnload, ScriptingProfiler::ClearCache);
            REGISTER_GLOBAL_CALLBACK(didLoadAllAssemblies, ScriptingProfiler::LookupIgnoredMethods);
        }
        m_DeepProfiling = HasARGV("deepprofiling");
    }

    ScriptingProfiler::~ScriptingProfiler() = default;

    void ScriptingProfiler::Initialize()
    {
        if (s_ScriptingProfilerInstance != nullptr)
            return;
        NewWithLabelConstructor<ScriptingProfiler> memory(kMemProfiler, alignof(ScriptingProfiler), "Profiling", "ScriptingProfiler", __FILE__,
            __LINE__);
        s_ScriptingProfilerInstance = new (memory.GetMemory()) ScriptingProfiler(memory.GetLabel());
        if (memory.HasPushedRoot())
            pop_allocation_root();
    }

    void ScriptingProfiler::Shutdown()
    {
        ScriptingProfiler* const instance = s_ScriptingProfilerInstance;
        if (instance == nullptr)
            return;
        s_ScriptingProfilerInstance = nullptr;
        const MemLabelId label = instance->m_Label;
        instance->~ScriptingProfiler();
        free_alloc_internal(instance, label);
    }

    bool ScriptingProfiler::IsInitialized()
    {
        return s_ScriptingProfilerInstance != nullptr;
    }

    Marker* ScriptingProfiler::GetGCCollectMarker()
    {
        return &gGCCollectMarker;
    }

    void ScriptingProfiler::UpdateRegisteredScriptingEvents()
    {
        const bool available = profiler_is_available();
        const bool latest = IsLatestRuntime();
        if (available && latest && m_RuntimeProfiler != nullptr)
        {
            const bool enabled = profiler_is_enabled();
            if (mono_profiler_set_jit_begin_callback != nullptr)
                mono_profiler_set_jit_begin_callback(m_RuntimeProfiler, enabled ? &OnJitBegin : nullptr);
            if (mono_profiler_set_jit_failed_callback != nullptr)
                mono_profiler_set_jit_failed_callback(m_RuntimeProfiler, enabled ? &OnJitFailed : nullptr);
            if (mono_profiler_set_jit_done_callback != nullptr)
                mono_profiler_set_jit_done_callback(m_RuntimeProfiler, enabled ? &OnJitDone : nullptr);
            if (mono_profiler_set_call_instrumentation_filter_callback != nullptr)
                mono_profiler_set_call_instrumentation_filter_callback(m_RuntimeProfiler,
                    m_DeepProfiling ? &AllMethodsFilter : &StaticConstructorFilter);
        }
        if (available && !latest && m_DeepProfiling)
        {
            scripting_profiler_set_events(kLegacyDeepProfilingEvents);
            return;
        }
        scripting_profiler_set_events(kLegacyDefaultEvents);
    }

    bool ScriptingProfiler::IsIgnoredProfilerMethod(ScriptingMethodPtr method, const char* name) const
    {
        if (StartsWith(name, "runtime_invoke"))
            return true;
        ScriptingClassPtr const klass = method != nullptr ? scripting_method_get_class(method) : nullptr;
        if (klass == nullptr)
            return false;
        if (const CoreScriptingClasses* const core = GetCoreScriptingClassesIfBuilt())
        {
            if ((core->ProfilerMarker != nullptr && klass == core->ProfilerMarker)
                || (core->ProfilerMarker_AutoScope != nullptr && klass == core->ProfilerMarker_AutoScope))
                return true;
        }
        const bool opensSamples = ClassIs(klass, "OzmarEngine.Profiling", "Profiler") || ClassIs(klass, "OzmarEngine.Profiling", "CustomSampler")
            || (m_IgnoredClass != nullptr && klass == m_IgnoredClass);
        return opensSamples && (StartsWith(name, "Begin") || StartsWith(name, "End"));
    }

    void ScriptingProfiler::LookupIgnoredMethods()
    {
        if (s_ScriptingProfilerInstance != nullptr)
            s_ScriptingProfilerInstance->m_IgnoredClass = OptionalType("OzmarEngine.dll", "OzmarEngine", "UISystemProfilerApi");
    }

    void ScriptingProfiler::ClearCache()
    {
        ScriptingProfiler* const instance = s_ScriptingProfilerInstance;
        if (instance == nullptr)
            return;
        AutoWriteLockT<ReadWriteLock> guard(instance->m_SamplerLock);
        SamplerMap empty(instance->m_Label);
        instance->m_Samplers.swap(empty);
        instance->m_IgnoredClass = nullptr;
    }

    Marker* ScriptingProfiler::LookupOrInsertSampler(MonoMethod* key, ScriptingMethodPtr method, const char* name, ScriptingClassPtr klass,
        ScriptingMethodPtr contextMethod, Marker::Flags flags, bool ignoreTest)
    {
        {
            AutoReadLockT<ReadWriteLock> guard(m_SamplerLock);
            SamplerMap::const_iterator const found = m_Samplers.find(key);
            if (found != m_Samplers.end())
                return found->second;
        }
        AutoWriteLockT<ReadWriteLock> guard(m_SamplerLock);
        SamplerMap::insert_result const inserted = m_Samplers.insert(key, nullptr);
        if (!inserted.second)
            return inserted.first->second;
        if (method == nullptr)
            method = scripting_produce_method_from_backend(key);
        if (name == nullptr)
            name = scripting_method_get_name(method);
        if (ignoreTest && IsIgnoredProfilerMethod(method, name))
            return nullptr;
        Marker* const sampler = CreateScriptingMethodSampler(m_Label, method, name, klass, contextMethod, flags);
        inserted.first->second = sampler;
        return sampler;
    }

    Marker* ScriptingProfiler::GetOrCreateSampler(MonoMethod* method)
    {
        return LookupOrInsertSampler(method, nullptr, nullptr, nullptr, nullptr, Marker::kFlagScriptEnterLeave, true);
    }

    Marker* ScriptingProfiler::GetOrCreateSampler(ScriptingMethodPtr method, const char* name, ScriptingClassPtr klass,
        ScriptingMethodPtr contextMethod, Marker::Flags flags)
    {
        MonoMethod* const key = contextMethod != nullptr ? contextMethod : method;
        return LookupOrInsertSampler(key, method, name, klass, contextMethod, flags, false);
    }

    Marker* ScriptingProfiler::CreateScriptingMethodSampler(MemLabelId label, ScriptingMethodPtr method, const char* name,
        ScriptingClassPtr klass, ScriptingMethodPtr contextMethod, Marker::Flags flags)
    {
        (void)label;
        core::StringBuilder builder(kMemTempAlloc);
        if (klass == nullptr)
        {
            const char* const className = method != nullptr ? scripting_class_get_name(scripting_method_get_class(method)) : nullptr;
            builder.append(className != nullptr ? className : "").append(".").append(name != nullptr ? name : "").append("()");
        }
        else
        {
            const char* const ownerName = scripting_class_get_name(klass);
            builder.append(ownerName != nullptr ? ownerName : "").append(".");
            ScriptingMethodPtr const stepMethod = contextMethod != nullptr ? contextMethod : method;
            if (contextMethod != nullptr)
                name = scripting_method_get_name(contextMethod);
            AppendCoroutineName(builder, stepMethod != nullptr ? scripting_class_get_name(scripting_method_get_class(stepMethod)) : nullptr);
            builder.append("() [Coroutine: ").append(name != nullptr ? name : "").append("]");
        }
        const core::string sampleName = builder.ToString();
        return profiler_create_marker(sampleName.c_str(), kScriptsCategory, flags);
    }

    size_t ScriptingProfiler::GetSamplerCount() const
    {
        AutoReadLockT<ReadWriteLock> guard(m_SamplerLock);
        return m_Samplers.size();
    }

    void ScriptingProfiler::OnShutdown(MonoProfiler*)
    {
    }

    void ScriptingProfiler::OnCollectionEvent(MonoProfiler*, int event, int)
    {
        if (event == kCollectionBegin)
            profiler_begin(&gGCCollectMarker);
        else if (event == kCollectionEnd)
            profiler_end(&gGCCollectMarker);
    }

    void ScriptingProfiler::OnLegacyCollectionEvent(MonoProfiler*, int event, int)
    {
        if (event == kLegacyCollectionBegin)
            profiler_begin(&gGCCollectMarker);
        else if (event == kLegacyCollectionEnd)
            profiler_end(&gGCCollectMarker);
    }

    void ScriptingProfiler::OnHeapResize(MonoProfiler*, int64_t newSize)
    {
        const ProfilerMarkerData data = { kProfilerMarkerDataTypeInt64, sizeof(newSize), &newSize };
        profiler_emit(&gGCResizeMarker, kProfilerMarkerEventSingle, 1, &data);
    }

    void ScriptingProfiler::OnAllocation(MonoProfiler*, MonoObject* object)
    {
        const bool enabled = profiler_is_enabled();
        if (!gGCAllocMarker.IsListened() && !enabled)
            return;
        const uint32_t size = object != nullptr && mono_object_get_size != nullptr ? uint32_t(mono_object_get_size(object)) : 0;
        const ProfilerMarkerData data = { kProfilerMarkerDataTypeUInt32, sizeof(size), &size };
        profiler_emit(&gGCAllocMarker, kProfilerMarkerEventBegin, 1, &data);
        if (enabled)
        {
            profiler_add_callstack_to_sample();
            if (MemoryProfilerStats* const stats = GetMemoryProfilerStats())
                stats->RegisterGCAllocation(size);
        }
        profiler_end(&gGCAllocMarker);
    }

    void ScriptingProfiler::OnLegacyAllocation(MonoProfiler* profiler, MonoObject* object, MonoClass*)
    {
        OnAllocation(profiler, object);
    }

    void ScriptingProfiler::OnFinalizing(MonoProfiler*)
    {
        RegisterScriptingThread("Finalizer");
        profiler_begin(&gGCFinalizerMarker);
    }

    void ScriptingProfiler::OnFinalized(MonoProfiler*)
    {
        profiler_end(&gGCFinalizerMarker);
    }

    void ScriptingProfiler::OnDomainUnloading(MonoProfiler*, MonoDomain*)
    {
        profiler_begin(&gDomainUnloadMarker);
    }

    void ScriptingProfiler::OnDomainUnloaded(MonoProfiler*, MonoDomain*)
    {
        profiler_end(&gDomainUnloadMarker);
    }

    void ScriptingProfiler::OnJitBegin(MonoProfiler*, MonoMethod*)
    {
        profiler_begin(&gJitMarker);
    }

    void ScriptingProfiler::OnJitFailed(MonoProfiler*, MonoMethod*)
    {
        profiler_end(&gJitMarker);
    }

    void ScriptingProfiler::OnJitDone(MonoProfiler*, MonoMethod* method, MonoJitInfo* jitInfo)
    {
        // The compiled-code record begins with the method it holds code for.
        MonoMethod* compiled = nullptr;
        if (jitInfo != nullptr)
            memcpy(&compiled, jitInfo, sizeof(compiled));
        if (compiled == method)
            profiler_end(&gJitMarker);
    }

    void ScriptingProfiler::OnThreadStart(MonoProfiler*, uintptr_t threadId)
    {
        if (!profiler_is_available() || profiler_get_thread_id() != 0)
            return;
        char name[32];
        snprintf(name, sizeof(name), "#%llu", static_cast<unsigned long long>(threadId));
        profiling::Profiler::InitializeUserThread(kScriptingThreadsGroup, name);
    }

    void ScriptingProfiler::OnThreadEnd(MonoProfiler*, uintptr_t)
    {
        profiling::Profiler::CleanupUserThread();
    }

    void ScriptingProfiler::OnThreadName(MonoProfiler*, uintptr_t threadId, const char* name)
    {
        // The runtime reports the name on the thread that set it, which need
        // not be the thread named: only the calling thread renames itself.
        if (name == nullptr || threadId != uintptr_t(pthread_self()))
            return;
        RegisterScriptingThread(name);
    }

    void ScriptingProfiler::OnMethodEnter(MonoProfiler*, MonoMethod* method, MonoProfilerCallContext*)
    {
        BeginMethodSample(method);
    }

    void ScriptingProfiler::OnMethodLeave(MonoProfiler*, MonoMethod* method, MonoProfilerCallContext*)
    {
        EndMethodSample(method);
    }

    void ScriptingProfiler::OnMethodTailCall(MonoProfiler*, MonoMethod* method, MonoMethod*)
    {
        EndMethodSample(method);
    }

    void ScriptingProfiler::OnMethodExceptionLeave(MonoProfiler*, MonoMethod* method, MonoObject*)
    {
        EndMethodSample(method);
    }

    void ScriptingProfiler::OnLegacyMethodEnter(MonoProfiler*, MonoMethod* method)
    {
        BeginMethodSample(method);
    }

    void ScriptingProfiler::OnLegacyMethodLeave(MonoProfiler*, MonoMethod* method)
    {
        EndMethodSample(method);
    }

    MonoProfilerCallInstrumentationFlags ScriptingProfiler::AllMethodsFilter(MonoProfiler*, MonoMethod*)
    {
        return kInstrumentCalls;
    }

    MonoProfilerCallInstrumentationFlags ScriptingProfiler::StaticConstructorFilter(MonoProfiler*, MonoMethod* method)
    {
        return method != nullptr && StartsWith(mono_method_get_name(method), ".cctor") ? kInstrumentCalls : 0;
    }
}

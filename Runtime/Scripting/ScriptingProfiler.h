#pragma once
// The scripting profiler: what happens inside the managed runtime turned
// into engine profiler samples (collections, heap resizes, allocations,
// finalizers, domain unloads, compilation, managed threads and, with deep
// profiling, every managed call), and one sampler per method that native
// code calls into scripts.
//
// The runtime's profiler hooks are installed once per runtime (the runtime
// cannot forget a profiler); without an instance every callback does
// nothing. The sampler map is guarded by a reader-writer lock; the instance
// pointer, the deep-profiling flag and the ignored class are set on the
// main thread.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Profiler/Marker.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/ReadWriteLock.h"

#include <stddef.h>
#include <stdint.h>

namespace profiling
{
    class ScriptingProfiler
    {
    public:
        // After the root domain exists; a second call does nothing.
        static void Initialize();
        // At runtime clean-up: frees the sampler map and the instance;
        // nothing when there is none.
        static void Shutdown();
        static bool IsInitialized();

        // "GC.Collect" (category GC), for the collector's time-slice budget.
        static Marker* GetGCCollectMarker();

        void SetDeepProfilerEnabled(bool enabled) { m_DeepProfiling = enabled; }
        bool IsDeepProfilerEnabled() const { return m_DeepProfiling; }

        // Re-selects the runtime's events and the call-instrumentation
        // filter: whenever the engine profiler is switched and at every
        // assembly reload.
        void UpdateRegisteredScriptingEvents();

        // Methods that open and close profiler samples themselves.
        bool IsIgnoredProfilerMethod(ScriptingMethodPtr method, const char* name) const;

        // After every assembly load: OzmarEngine.UISystemProfilerApi of
        // "OzmarEngine.dll", or null.
        static void LookupIgnoredMethods();
        // Before every domain unload: the samplers' map is dropped (the
        // markers stay with the profiler manager), the ignored class forgotten.
        static void ClearCache();

        // The sampler of a method the runtime's call callbacks report; null
        // for an ignored method. Created once per method and domain.
        Marker* GetOrCreateSampler(MonoMethod* method);
        // The sampler of a call from native code, keyed by contextMethod
        // when given, else by method.
        Marker* GetOrCreateSampler(ScriptingMethodPtr method, const char* name, ScriptingClassPtr klass, ScriptingMethodPtr contextMethod,
            Marker::Flags flags);
        // "Class.Method()", or for a coroutine step
        // "Owner.Coroutine() [Coroutine: Step]"; the marker in category Scripts.
        static Marker* CreateScriptingMethodSampler(MemLabelId label, ScriptingMethodPtr method, const char* name, ScriptingClassPtr klass,
            ScriptingMethodPtr contextMethod, Marker::Flags flags);

        size_t GetSamplerCount() const;
        ScriptingClassPtr GetIgnoredClass() const { return m_IgnoredClass; }

        // The runtime's callbacks (the forms both runtimes share, and the
        // current runtime's own).
        static void OnShutdown(MonoProfiler* profiler);
        static void OnCollectionEvent(MonoProfiler* profiler, int event, int generation);
        static void OnLegacyCollectionEvent(MonoProfiler* profiler, int event, int generation);
        static void OnHeapResize(MonoProfiler* profiler, int64_t newSize);
        static void OnAllocation(MonoProfiler* profiler, MonoObject* object);
        static void OnLegacyAllocation(MonoProfiler* profiler, MonoObject* object, MonoClass* klass);
        static void OnFinalizing(MonoProfiler* profiler);
        static void OnFinalized(MonoProfiler* profiler);
        static void OnDomainUnloading(MonoProfiler* profiler, MonoDomain* domain);
        static void OnDomainUnloaded(MonoProfiler* profiler, MonoDomain* domain);
        static void OnJitBegin(MonoProfiler* profiler, MonoMethod* method);
        static void OnJitFailed(MonoProfiler* profiler, MonoMethod* method);
        static void OnJitDone(MonoProfiler* profiler, MonoMethod* method, MonoJitInfo* jitInfo);
        static void OnThreadStart(MonoProfiler* profiler, uintptr_t threadId);
        static void OnThreadEnd(MonoProfiler* profiler, uintptr_t threadId);
        static void OnThreadName(MonoProfiler* profiler, uintptr_t threadId, const char* name);
        static void OnMethodEnter(MonoProfiler* profiler, MonoMethod* method, MonoProfilerCallContext* context);
        static void OnMethodLeave(MonoProfiler* profiler, MonoMethod* method, MonoProfilerCallContext* context);
        static void OnMethodTailCall(MonoProfiler* profiler, MonoMethod* method, MonoMethod* target);
        static void OnMethodExceptionLeave(MonoProfiler* profiler, MonoMethod* method, MonoObject* exception);
        static void OnLegacyMethodEnter(MonoProfiler* profiler, MonoMethod* method);
        static void OnLegacyMethodLeave(MonoProfiler* profiler, MonoMethod* method);

        // The call-instrumentation filters: enter, leave, tail call and
        // exception leave for every method, or for static constructors only.
        static MonoProfilerCallInstrumentationFlags AllMethodsFilter(MonoProfiler* profiler, MonoMethod* method);
        static MonoProfilerCallInstrumentationFlags StaticConstructorFilter(MonoProfiler* profiler, MonoMethod* method);

        ScriptingProfiler(const ScriptingProfiler&) = delete;
        ScriptingProfiler& operator=(const ScriptingProfiler&) = delete;

    private:
        explicit ScriptingProfiler(MemLabelId label);
        ~ScriptingProfiler();

        typedef core::hash_map<MonoMethod*, Marker*> SamplerMap;

        // Under the shared lock, then (on a miss) the exclusive one;
        // ignoreTest: whether ignored methods get no sampler.
        Marker* LookupOrInsertSampler(MonoMethod* key, ScriptingMethodPtr method, const char* name, ScriptingClassPtr klass,
            ScriptingMethodPtr contextMethod, Marker::Flags flags, bool ignoreTest);

        ScriptingClassPtr m_IgnoredClass;
        mutable ReadWriteLock m_SamplerLock;
        SamplerMap m_Samplers;
        bool m_DeepProfiling;
        MonoProfilerHandle m_RuntimeProfiler;
        MemLabelId m_Label;
    };

    // Null until Initialize.
    ScriptingProfiler* GetScriptingProfiler();
}

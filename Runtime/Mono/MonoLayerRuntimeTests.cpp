// The real runtime, started once through the layer (it cannot restart in a
// process), driven through the entry-point pointers.
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>

#include <string>

namespace
{
    // Binds every pointer the layer resolves; again on each use, since the
    // binding tests of the same process clear the pointers.
    void BindLayer(void* layer)
    {
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
            table[i].bind(dlsym(layer, table[i].name));
    }

    int NativeCombine(int left, int right)
    {
        return left * 10 + right;
    }

    struct StartedRuntime
    {
        void* layer = nullptr;
        MonoDomain* domain = nullptr;
        MonoImage* probe = nullptr;
    };

    // Null members when the runtime did not start or the probe did not load.
    const StartedRuntime& MonoLayerRuntime()
    {
        static StartedRuntime runtime;
        static bool started = false;
        if (!started)
        {
            started = true;
            runtime.layer = dlopen(MONO_LAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (runtime.layer == nullptr)
                return runtime;
            BindLayer(runtime.layer);
            mono_set_dirs("/usr/lib", "/etc");
            mono_config_parse(nullptr);
            runtime.domain = mono_jit_init_version("Ozmar Root Domain", "v4.0.30319");
            if (runtime.domain == nullptr)
                return runtime;
            mono_add_internal_call("MonoLayerProbe.Probe::NativeCombine", reinterpret_cast<const void*>(&NativeCombine));
            MonoAssembly* const assembly = mono_domain_assembly_open(runtime.domain, MONO_LAYER_PROBE_ASSEMBLY);
            runtime.probe = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        }
        if (runtime.layer != nullptr)
            BindLayer(runtime.layer);
        return runtime;
    }

    MonoMethod* ProbeMethod(const char* name, int parameterCount)
    {
        MonoClass* const probe = mono_class_from_name(MonoLayerRuntime().probe, "MonoLayerProbe", "Probe");
        return probe != nullptr ? mono_class_get_method_from_name(probe, name, parameterCount) : nullptr;
    }

    // Probe.CallNative(left, right); null when the method is missing or threw.
    MonoObject* CallNative(int left, int right, MonoObject** exception)
    {
        MonoMethod* const method = ProbeMethod("CallNative", 2);
        if (method == nullptr)
            return nullptr;
        void* arguments[] = { &left, &right };
        return mono_runtime_invoke(method, nullptr, arguments, exception);
    }

    // Kept out of line so no reference to the objects stays in the caller's
    // frame, which the collector scans conservatively.
    __attribute__((noinline)) void NewWeakHandles(uint32_t* handles, int count)
    {
        for (int i = 0; i < count; ++i)
            handles[i] = mono_gchandle_new_weakref(mono_object_new(MonoLayerRuntime().domain, mono_get_object_class()), 0);
    }
}

INTEGRATION_TEST_SUITE(MonoLayerRuntime)
{
    TEST(Runtime_StartsWithTheRootDomain_AndLoadsTheProbe)
    {
        const StartedRuntime& runtime = MonoLayerRuntime();
        CHECK_NOT_NULL(runtime.domain);
        CHECK_NOT_NULL(runtime.probe);
        CHECK_EQUAL(runtime.domain, mono_get_root_domain());
    }

    TEST(ProbeMethod_CallsTheRegisteredInternalCall_AndReturnsItsResult)
    {
        MonoObject* exception = nullptr;
        MonoObject* const result = CallNative(4, 2, &exception);
        CHECK_NULL(exception);
        CHECK_NOT_NULL(result);
        if (result != nullptr)
            CHECK_EQUAL(43, *static_cast<int*>(mono_object_unbox(result)));
    }

    TEST(ManagedThrow_ComesBackAsAnExceptionObject)
    {
        MonoMethod* const method = ProbeMethod("Throw", 0);
        CHECK_NOT_NULL(method);
        if (method == nullptr)
            return;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, nullptr, &exception);
        CHECK_NOT_NULL(exception);
        if (exception != nullptr)
            CHECK_EQUAL(std::string("InvalidOperationException"), mono_class_get_name(mono_object_get_class(exception)));
    }

    // The abort this guards against needs a managed call before the
    // collection on the host's main thread.
    TEST(Collection_OnTheMainThread_AfterAManagedCall_ClearsWeakHandlesToUnreferencedObjects)
    {
        MonoObject* exception = nullptr;
        CHECK_NOT_NULL(CallNative(1, 1, &exception));
        CHECK_NULL(exception);

        const int kCount = 1000;
        static uint32_t handles[kCount];
        NewWeakHandles(handles, kCount);
        mono_gc_collect(0);
        mono_gc_collect(0);
        int cleared = 0;
        for (uint32_t handle : handles)
        {
            if (mono_gchandle_get_target(handle) == nullptr)
                ++cleared;
            mono_gchandle_free(handle);
        }
        CHECK(cleared >= 990);
    }
}

// The real runtime through the layer: calls in both directions, managed
// exceptions and collection.
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    int NativeCombine(int left, int right)
    {
        return left * 10 + right;
    }

    // The probe's internal call, registered before its first use.
    const StartedMonoRuntime& ProbeRuntime()
    {
        const StartedMonoRuntime& runtime = MonoLayerRuntime();
        static bool registered = false;
        if (!registered && runtime.domain != nullptr)
        {
            registered = true;
            mono_add_internal_call("MonoLayerProbe.Probe::NativeCombine", reinterpret_cast<const void*>(&NativeCombine));
        }
        return runtime;
    }

    MonoMethod* ProbeMethod(const char* name, int parameterCount)
    {
        MonoClass* const probe = mono_class_from_name(ProbeRuntime().probe, "MonoLayerProbe", "Probe");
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
        const StartedMonoRuntime& runtime = ProbeRuntime();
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

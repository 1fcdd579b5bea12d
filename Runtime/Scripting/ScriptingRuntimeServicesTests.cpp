// Internal-call registration, the proxy registry, collector handles and the
// collector control, on the recording test runtime (which calls reach the
// runtime) and on the real one (what the runtime answers).
#include "Runtime/Scripting/ScriptingInternalCalls.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoGCHandleBackend.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Scripting/GarbageCollector.h"
#include "Runtime/Scripting/ScriptingGC.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingManagedObjectProxyRegistry.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    void FirstObserver(const char* name, const void*)
    {
        ReportLine("first %s", name);
    }

    void SecondObserver(const char* name, const void*)
    {
        ReportLine("second %s", name);
    }

    void RecordRegistration(const char* name, const void*)
    {
        ReportLine("runtime %s", name);
    }

    void RegisterWithObservers(void*)
    {
        ScopedFakeMonoRuntime fake;
        mono_add_internal_call = &RecordRegistration;
        scripting_add_icall_registration_callback(&FirstObserver);
        scripting_add_icall_registration_callback(&SecondObserver);
        scripting_add_icall_registration_callback(&FirstObserver);
        static const int function = 0;
        scripting_add_internal_call("OzmarEngine.Transform::get_position_Injected", &function);
        scripting_add_internal_call("OzmarEngine.Time::get_frameCount", &function);
    }

    std::string gProxyCalls;
    void InitA() { gProxyCalls += "initA "; }
    void InitB() { gProxyCalls += "initB "; }
    void CleanupB() { gProxyCalls += "cleanupB "; }

    // The mono handle backend over the test runtime for a test.
    struct MonoHandles
    {
        MonoHandles() { SetScriptingGCHandleBackend(&GetMonoGCHandleBackend()); }
        ~MonoHandles() { SetScriptingGCHandleBackend(nullptr); }

        ScopedFakeMonoRuntime fake;
    };

    MonoObject* const kObject = reinterpret_cast<MonoObject*>(0x5000);

    // A runtime whose incremental collector has `steps` steps of work.
    int gStepsLeft = 0;
    int64_t gSlice = 0;
    int gSteps = 0;
    mono_bool IsIncremental() { return 1; }
    int CollectALittle()
    {
        ++gSteps;
        return --gStepsLeft > 0 ? 1 : 0;
    }
    int64_t GetSlice() { return gSlice; }
    void SetSlice(int64_t slice) { gSlice = slice; }
}

INTEGRATION_TEST_SUITE(ScriptingRuntimeServices)
{
    TEST(InternalCalls_EveryObserverInOrder_ThenTheRuntime_AnObserverAddedTwiceRunsTwice)
    {
        const std::string output = ChildOutputOrFailure(RunInChildProcess(&RegisterWithObservers, nullptr));
        CHECK_EQUAL("first OzmarEngine.Transform::get_position_Injected\n"
                    "second OzmarEngine.Transform::get_position_Injected\n"
                    "first OzmarEngine.Transform::get_position_Injected\n"
                    "runtime OzmarEngine.Transform::get_position_Injected\n"
                    "first OzmarEngine.Time::get_frameCount\n"
                    "second OzmarEngine.Time::get_frameCount\n"
                    "first OzmarEngine.Time::get_frameCount\n"
                    "runtime OzmarEngine.Time::get_frameCount\n",
            output);
    }

    TEST(ProxyRegistry_SkipsNullFunctions_InRegistrationOrder)
    {
        CHECK_NOT_NULL(GetScriptingManagedObjectProxyRegistry());
        ScriptingManagedObjectProxyRegistry registry;
        registry.RegisterProxy("::Scripting::OzmarEngine::AProxy", &InitA, nullptr);
        registry.RegisterProxy("::Scripting::OzmarEngine::BProxy", &InitB, &CleanupB);
        registry.RegisterProxy("::Scripting::OzmarEngine::NoneProxy", nullptr, nullptr);
        gProxyCalls.clear();
        registry.InitProxies();
        registry.CleanupProxies();
        CHECK_EQUAL("initA initB cleanupB ", gProxyCalls);
        std::string().swap(gProxyCalls);
    }

    TEST(Handles_StrongResolvesWithoutTheRuntime_OthersThroughIt)
    {
        MonoHandles handles;
        struct Case
        {
            ScriptingGCHandleWeakness weakness;
            const char* created;
            int resolveCalls;
        };
        const Case cases[] = {
            { kGCHandleStrong, "mono_gchandle_new(_, _)", 0 },
            { kGCHandleNone, "mono_gchandle_new(_, _)", 1 },
            { kGCHandleWeak, "mono_gchandle_new_weakref(_, _)", 1 },
        };
        for (const Case& c : cases)
        {
            handles.fake.Reset();
            ScriptingGCHandle handle;
            handle.Acquire(kObject, c.weakness);
            CHECK(handles.fake.Log().find(c.created) != std::string::npos);
            CHECK_EQUAL(int(c.weakness), int(handle.GetWeakness()));
            handles.fake.Reset();
            const ScriptingObjectPtr resolved = handle.Resolve();
            CHECK_EQUAL(c.resolveCalls, handles.fake.CountCalls("mono_gchandle_get_target"));
            if (c.weakness == kGCHandleStrong)
                CHECK_EQUAL(kObject, resolved.GetBackendPointer());
            handles.fake.Reset();
            handle.ReleaseAndClear();
            CHECK_EQUAL(1, handles.fake.CountCalls("mono_gchandle_free"));
            CHECK(!handle.HasTarget());
            handle.ReleaseAndClear();
            CHECK_EQUAL(1, handles.fake.CountCalls("mono_gchandle_free"));
        }
    }

    TEST(Handles_NullObjectIsEmpty_ClearKeepsTheRuntimeHandle_AdoptedResolvesThroughTheRuntime)
    {
        MonoHandles handles;
        ScriptingGCHandle handle;
        handle.AcquireStrong(nullptr);
        CHECK_EQUAL(kScriptingNoGCHandle, handle.GetHandle());
        CHECK_EQUAL(0, handles.fake.CountCalls("mono_gchandle_new"));

        handle.AcquireStrong(kObject);
        const ScriptingBackendNativeGCHandle raw = ScriptingGCHandle::ToScriptingBackendNativeGCHandle(handle);
        CHECK(raw != kScriptingNoGCHandle);
        CHECK(raw <= 0xffffffffu);
        handles.fake.Reset();
        handle.Clear();
        CHECK_EQUAL(0, handles.fake.CountCalls("mono_gchandle_free"));
        CHECK_EQUAL(int(kGCHandleNone), int(handle.GetWeakness()));
        CHECK_NULL(handle.Resolve().GetBackendPointer());

        ScriptingGCHandle adopted = ScriptingGCHandle::FromScriptingBackendNativeGCHandle(raw);
        CHECK_EQUAL(int(kGCHandleNone), int(adopted.GetWeakness()));
        adopted.Resolve();
        CHECK_EQUAL(1, handles.fake.CountCalls("mono_gchandle_get_target"));
        adopted.ReleaseAndClear();
        CHECK_EQUAL(1, handles.fake.CountCalls("mono_gchandle_free"));
    }

    TEST(CollectIncremental_StopsWhenTheWorkIsDone_OrTheBudgetRunsOut_RestoringTheSlice)
    {
        ScopedFakeMonoRuntime fake;
        mono_gc_is_incremental = &IsIncremental;
        mono_gc_collect_a_little = &CollectALittle;
        mono_gc_get_max_time_slice_ns = &GetSlice;
        mono_gc_set_max_time_slice_ns = &SetSlice;
        struct Case
        {
            int64_t budget;
            int steps;
            bool workLeft;
            int stepsRun;
        };
        const Case cases[] = {
            { 0, 3, true, 0 },
            { -5, 3, true, 0 },
            { 60000000000LL, 3, false, 3 },
        };
        for (const Case& c : cases)
        {
            gStepsLeft = c.steps;
            gSteps = 0;
            gSlice = 1234;
            CHECK_EQUAL(c.workLeft, GarbageCollector::CollectIncremental(c.budget));
            CHECK_EQUAL(c.stepsRun, gSteps);
            CHECK_EQUAL(1234, gSlice);
        }
        // A budget smaller than one step's time leaves work after one step.
        gStepsLeft = 1000000;
        gSteps = 0;
        CHECK(GarbageCollector::CollectIncremental(1));
        CHECK_EQUAL(1, gSteps);
        CHECK_EQUAL(1234, gSlice);
    }

    TEST(CollectorControl_OnTheLayer_IsNotIncremental_AndRefusesAnUnknownMode)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        if (MonoLayerRuntime().domain == nullptr)
            return;
        const int64_t slice = GarbageCollector::GetIncrementalTimeSliceNanoseconds();
        CHECK(!GarbageCollector::GetIncrementalEnabled());
        CHECK(!GarbageCollector::CollectIncremental(0));
        CHECK(!GarbageCollector::CollectIncrementalForRemainingTimeSliceBudget());
        CHECK_EQUAL(slice, GarbageCollector::GetIncrementalTimeSliceNanoseconds());
        CHECK_EQUAL(0, scripting_gc_collect_a_little());

        ScriptingExceptionPtr exception;
        GarbageCollector::SetMode(GarbageCollector::Disabled, &exception);
        CHECK_EQUAL(int(GarbageCollector::Disabled), int(GarbageCollector::GetMode()));
        GarbageCollector::SetMode(2, &exception);
        CHECK_EQUAL(int(GarbageCollector::Disabled), int(GarbageCollector::GetMode()));
        CHECK(!exception.IsNull());
        if (!exception.IsNull())
            CHECK_EQUAL(std::string("Invalid mode 2."), std::string(MonoExceptionMessage(exception).c_str()));
        ScriptingExceptionPtr none;
        GarbageCollector::SetMode(GarbageCollector::Enabled, &none);
        CHECK_EQUAL(int(GarbageCollector::Enabled), int(GarbageCollector::GetMode()));
        CHECK(none.IsNull());
    }
}

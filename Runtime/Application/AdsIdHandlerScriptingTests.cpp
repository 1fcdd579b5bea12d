// Script requests for the advertising identifier on the real runtime, with
// the delegates of the C# fixture, over counted runtime handles.
#include "Runtime/Application/AdsIdHandler.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoGCHandleBackend.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    using namespace ScriptingManagerTesting;

    // The runtime's own handles, counted.
    namespace AdsIdCountedHandles
    {
        int acquired = 0;
        int released = 0;

        ScriptingBackendNativeGCHandle Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
        {
            ++acquired;
            return GetMonoGCHandleBackend().acquire(object, weakness);
        }
        void Release(ScriptingBackendNativeGCHandle handle)
        {
            ++released;
            GetMonoGCHandleBackend().release(handle);
        }
        ScriptingObjectPtr Resolve(ScriptingBackendNativeGCHandle handle) { return GetMonoGCHandleBackend().resolve(handle); }
        void SetCachedPtr(ScriptingObjectPtr wrapper, void* nativeObject) { GetMonoGCHandleBackend().setCachedPtr(wrapper, nativeObject); }

        const ScriptingGCHandleBackend kBackend = { &Acquire, &Release, &Resolve, &SetCachedPtr };
    }

    // The engine's assemblies with the class tables filled (exception
    // records read them), the fixture assembly, the counted handles.
    struct AdsIdScriptsFixture
    {
        AdsIdScriptsFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , image(LoadTestAssembly(ADS_ID_FIXTURE_ASSEMBLY))
            , requests(image != nullptr ? scripting_class_from_name(image, "AdsIdFixture", "Requests") : nullptr)
            , previousBackend(GetScriptingGCHandleBackend())
        {
            if (loaded)
                FillCommonScriptingClasses(table);
            AdsIdCountedHandles::acquired = 0;
            AdsIdCountedHandles::released = 0;
            SetScriptingGCHandleBackend(&AdsIdCountedHandles::kBackend);
        }

        ~AdsIdScriptsFixture()
        {
            SetScriptingGCHandleBackend(previousBackend);
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        bool Ready() const { return loaded && requests != nullptr; }

        ScriptingMethodPtr Method(const char* name) const
        {
            return requests != nullptr ? scripting_class_get_method_from_name(requests, name, -1) : nullptr;
        }

        // A delegate of the fixture: "Recording" or "Throwing", named.
        ScriptingObjectPtr Delegate(const char* kind, const char* name) const
        {
            ScriptingInvocation make(Method(kind));
            make.AddString(name);
            return make.Invoke<ScriptingObjectPtr>();
        }

        std::string TakeHeard() const
        {
            const ScriptingStringPtr text = ScriptingInvocation(Method("TakeHeard")).Invoke<ScriptingStringPtr>();
            return text.IsNull() ? std::string("<null>") : std::string(scripting_cpp_string_for(text).c_str());
        }

        void CacheIdentifier(AdsIdHandler& handler) const
        {
            handler.SetAdsId(core::string("abc"), true, core::string("none"), GetTimeSinceStartup());
        }

        ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        MonoImage* image;
        ScriptingClassPtr requests;
        const ScriptingGCHandleBackend* previousBackend;
    };
}

UNIT_TEST_SUITE(AdsIdHandlerScripting)
{
    TEST_FIXTURE(AdsIdScriptsFixture, ScriptRequest_OnThisPlatform_AnswersFalse_AndTheDelegateIsNotInvoked)
    {
        CHECK(Ready());
        if (!Ready())
            return;
        AdsIdHandler handler;
        CHECK(!handler.RequestAdsIdAsync(Delegate("Recording", "first")));
        CHECK(!handler.RequestAdsIdAsync(Delegate("Recording", "second")));
        CHECK_EQUAL("", TakeHeard());
        CHECK_EQUAL(AdsIdHandler::kRequestStateFetching, handler.GetRequestState());
        CHECK_EQUAL(2u, handler.GetPendingDelegatesCount());
        CHECK_EQUAL(2, AdsIdCountedHandles::acquired);
        CHECK_EQUAL(0, AdsIdCountedHandles::released);
    }

    TEST_FIXTURE(AdsIdScriptsFixture, ValidCachedIdentifier_InvokesEveryPendingDelegateInRequestOrder_AThrowIsLoggedAndTheNextStillRuns)
    {
        CHECK(Ready());
        if (!Ready())
            return;
        AdsIdHandler handler;
        handler.RequestAdsIdAsync(Delegate("Recording", "first"));
        handler.RequestAdsIdAsync(Delegate("Throwing", "second"));
        CacheIdentifier(handler);
        ScopedLogRecordRecorder records;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: ads id delegate threw");
        CHECK(handler.RequestAdsIdAsync(Delegate("Recording", "third")));
        CHECK_EQUAL("first(abc,True,none)second(abc)third(abc,True,none)", TakeHeard());
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        // Every handle went back to the runtime; none is left pending.
        CHECK_EQUAL(0u, handler.GetPendingDelegatesCount());
        CHECK_EQUAL(3, AdsIdCountedHandles::acquired);
        CHECK_EQUAL(3, AdsIdCountedHandles::released);

        // A later answer reaches only the later request.
        CHECK(handler.RequestAdsIdAsync(Delegate("Recording", "fourth")));
        CHECK_EQUAL("fourth(abc,True,none)", TakeHeard());
        CHECK_EQUAL(0u, handler.GetPendingDelegatesCount());
    }

    TEST_FIXTURE(AdsIdScriptsFixture, HandleThatResolvesToNothing_IsPassedOver_AndTheOthersAreAnswered)
    {
        CHECK(Ready());
        if (!Ready())
            return;
        AdsIdHandler handler;
        // No object at all, and a delegate held while the runtime's handles
        // were not installed: neither handle resolves.
        handler.RequestAdsIdAsync(ScriptingObjectPtr(nullptr));
        SetScriptingGCHandleBackend(nullptr);
        handler.RequestAdsIdAsync(Delegate("Recording", "unheld"));
        SetScriptingGCHandleBackend(&AdsIdCountedHandles::kBackend);
        handler.RequestAdsIdAsync(Delegate("Recording", "held"));
        CHECK_EQUAL(3u, handler.GetPendingDelegatesCount());
        CacheIdentifier(handler);
        CHECK(handler.RequestAdsIdAsync(Delegate("Recording", "last")));
        CHECK_EQUAL("held(abc,True,none)last(abc,True,none)", TakeHeard());
        CHECK_EQUAL(0u, handler.GetPendingDelegatesCount());
        CHECK_EQUAL(2, AdsIdCountedHandles::acquired);
        CHECK_EQUAL(2, AdsIdCountedHandles::released);
    }

    TEST_FIXTURE(AdsIdScriptsFixture, ObjectWithoutAnInvokeMethod_IsLoggedNotCalled)
    {
        CHECK(Ready());
        if (!Ready())
            return;
        AdsIdHandler handler;
        const ScriptingStringPtr text = scripting_string_new("not a delegate");
        handler.RequestAdsIdAsync(ScriptingObjectPtr(reinterpret_cast<MonoObject*>(text.GetBackendPointer())));
        CacheIdentifier(handler);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Failed to call function because it was null");
        CHECK(handler.RequestAdsIdAsync(Delegate("Recording", "after")));
        CHECK_EQUAL("after(abc,True,none)", TakeHeard());
        CHECK_EQUAL(AdsIdCountedHandles::acquired, AdsIdCountedHandles::released);
    }

    TEST_FIXTURE(AdsIdScriptsFixture, PendingDelegatesAtShutDown_AreReleasedWhileTheRuntimeIsUp_AndLeftAloneOnceItIsGone)
    {
        CHECK(Ready());
        if (!Ready())
            return;
        {
            AdsIdHandler handler;
            handler.RequestAdsIdAsync(Delegate("Recording", "first"));
            handler.RequestAdsIdAsync(Delegate("Recording", "second"));
        }
        CHECK_EQUAL(2, AdsIdCountedHandles::acquired);
        CHECK_EQUAL(2, AdsIdCountedHandles::released);

        // The runtime's clean-up removes its handle functions; a handler
        // destroyed after it only frees its list.
        {
            AdsIdHandler handler;
            handler.RequestAdsIdAsync(Delegate("Recording", "late"));
            SetScriptingGCHandleBackend(nullptr);
        }
        SetScriptingGCHandleBackend(&AdsIdCountedHandles::kBackend);
        CHECK_EQUAL(3, AdsIdCountedHandles::acquired);
        CHECK_EQUAL(2, AdsIdCountedHandles::released);
        CHECK_EQUAL("", TakeHeard());
    }
}

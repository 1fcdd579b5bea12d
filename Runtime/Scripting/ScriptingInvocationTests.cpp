// Invocations, static calls, exception logging and managed frames on the
// real runtime, over the engine's assemblies and the invocation fixture.
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Diagnostics/ManagedStackFrame.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopBindings.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CallStaticMonoMethod.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Scripting/StackTraceInfo.h"
#include "Runtime/Testing/AllocationLoggingFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace ScriptingManagerTesting;

namespace
{
    const uint32_t kExceptionRecordMode = 0x420100;
    const uint32_t kErrorWithoutStacktraceMode = 0x40001;

    // Exception records reach the test reporter as errors.
    void ExpectExceptionRecord(const char* message)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, message);
    }

    // A scripting manager with the engine's assemblies and its class tables
    // filled (cleared again at the end), and the fixture assembly.
    struct InvocationFixture
    {
        InvocationFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , image(LoadTestAssembly(SCRIPTING_INVOCATION_FIXTURE_ASSEMBLY))
        {
            if (loaded)
                FillCommonScriptingClasses(table);
        }

        ~InvocationFixture()
        {
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        ScriptingClassPtr Class(const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, "ScriptingInvocationFixture", name) : nullptr;
        }

        ScriptingMethodPtr Method(const char* className, const char* name) const
        {
            const ScriptingClassPtr klass = Class(className);
            return klass != nullptr ? scripting_class_get_method_from_name(klass, name, -1) : nullptr;
        }

        ScriptingObjectPtr NewObject(const char* className) const
        {
            ScriptingExceptionPtr exception;
            return scripting_object_new_and_invoke_default_constructor(Class(className), &exception);
        }

        int StaticInt(const char* className, const char* field) const
        {
            int value = -1;
            const ScriptingClassPtr klass = Class(className);
            mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), scripting_class_get_field_from_name(klass, field), &value);
            return value;
        }

        void CallStatic(const char* className, const char* name) const
        {
            ScriptingInvocation(Method(className, name)).Invoke();
        }

        // What the fixture's throwing method throws, caught unlogged.
        ScriptingExceptionPtr Thrown(const char* name) const
        {
            ScriptingInvocation invocation(Method("Calls", name));
            invocation.logException = false;
            ScriptingExceptionPtr exception;
            invocation.Invoke(&exception);
            return exception;
        }

        ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        MonoImage* image;
    };

    // The handler a fixture installs is removed when the test ends.
    struct HandlerFixture : InvocationFixture
    {
        ~HandlerFixture() { CallStatic("Handlers", "Remove"); }
    };

    void NotManagedCode() {}

    struct InvocationAllocationFixture : InvocationFixture, AllocationLoggingFixture
    {
    };

    int InvokeAdd(ScriptingMethodPtr method)
    {
        ScriptingInvocation invocation(method);
        invocation.AddInt(2);
        invocation.AddInt(40);
        ScriptingExceptionPtr exception;
        return invocation.Invoke<int>(&exception);
    }

    // Collector handles straight from the runtime, for the loop's delegates.
    namespace RuntimeHandles
    {
        ScriptingBackendNativeGCHandle Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
        {
            return weakness == kGCHandleWeak ? mono_gchandle_new_weakref(object, 0) : mono_gchandle_new(object, 0);
        }
        void Release(ScriptingBackendNativeGCHandle handle) { mono_gchandle_free(uint32_t(handle)); }
        ScriptingObjectPtr Resolve(ScriptingBackendNativeGCHandle handle) { return mono_gchandle_get_target(uint32_t(handle)); }
        void SetCachedPtr(ScriptingObjectPtr, void*) {}

        const ScriptingGCHandleBackend kBackend = { &Acquire, &Release, &Resolve, &SetCachedPtr };
    }

    // The player loop's bindings registered and handles on the runtime;
    // every loop freed at the end.
    struct PlayerLoopFixture : InvocationFixture
    {
        PlayerLoopFixture()
            : previousBackend(GetScriptingGCHandleBackend())
        {
            SetScriptingGCHandleBackend(&RuntimeHandles::kBackend);
            RegisterPlayerLoopBindings();
            PlayerLoopCleanup();
        }

        ~PlayerLoopFixture()
        {
            PlayerLoopCleanup();
            UNREGISTER_GLOBAL_CALLBACK(playerQuit, ResetDefaultPlayerLoop);
            SetScriptingGCHandleBackend(previousBackend);
        }

        const ScriptingGCHandleBackend* previousBackend;
    };
}

INTEGRATION_TEST_SUITE(ScriptingInvocation)
{
    TEST_FIXTURE(InvocationFixture, Arguments_EnumAdjustAndCheckAgainstTheMethod)
    {
        CHECK(loaded);
        CHECK_NOT_NULL(image);
        ScriptingArguments enumArgument;
        enumArgument.AddEnum(3);
        CHECK_EQUAL(int(ScriptingArguments::ARGTYPE_ENUM), enumArgument.GetTypeAt(0));
        CHECK_EQUAL(3, enumArgument.GetIntAt(0));

        ScriptingArguments three;
        three.AddInt(1);
        three.AddInt(2);
        three.AddInt(3);
        ScriptingArguments kept = three;
        three.AdjustArgumentsToMatchMethod(Method("Calls", "OneParameter"));
        CHECK_EQUAL(1, three.GetCount());
        kept.AdjustArgumentsToMatchMethod(Method("Calls", "FiveParameters"));
        CHECK_EQUAL(3, kept.GetCount());

        ScriptingArguments two;
        two.AddInt(1);
        two.AddInt(2);
        CHECK(!two.CheckArgumentsAgainstMethod(Method("Calls", "OneParameter")));

        ScriptingArguments derived;
        derived.AddObject(NewObject("Derived"));
        CHECK(derived.CheckArgumentsAgainstMethod(Method("Calls", "TakesBase")));
        CHECK(!derived.CheckArgumentsAgainstMethod(Method("Calls", "TakesMarker")));
        ScriptingArguments none;
        none.AddObject(nullptr);
        CHECK(none.CheckArgumentsAgainstMethod(Method("Calls", "TakesMarker")));
    }

    TEST_FIXTURE(InvocationFixture, Arguments_AThirteenthIsRefused)
    {
        ScriptingArguments arguments;
        for (int i = 0; i < ScriptingArguments::MAXARGS; ++i)
            arguments.AddInt(i);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Too many arguments for a scripting call: at most 12 are supported");
        arguments.AddInt(12);
        CHECK_EQUAL(12, arguments.GetCount());
        CHECK_EQUAL(11, arguments.GetIntAt(11));
    }

    TEST_FIXTURE(InvocationFixture, Invoke_PassesValuesAndTakesTypedResults)
    {
        ScriptingInvocation add(Method("Calls", "Add"));
        add.AddInt(2);
        add.AddInt(40);
        CHECK_EQUAL(42, add.Invoke<int>());
        CHECK(ScriptingInvocation(Method("Calls", "ReturnsTrue")).Invoke<bool>());

        ScriptingObjectPtr made;
        ScriptingInvocation out(Method("Calls", "MakeDerived"));
        out.AddOutObject(&made);
        out.Invoke<void>();
        CHECK(!made.IsNull());
        CHECK_EQUAL(Class("Derived"), scripting_object_get_class(made));

        ScriptingInvocation instance(NewObject("Calls"), "Instance");
        CHECK_EQUAL(7, instance.Invoke<int>());
    }

    TEST_FIXTURE(InvocationAllocationFixture, BuildingAndInvoking_AllocatesNothingNatively)
    {
        const ScriptingMethodPtr add = Method("Calls", "Add");
        CHECK_EQUAL(42, InvokeAdd(add)); // compiles the method first
        StartLoggingAllocations(0);
        const int result = InvokeAdd(add);
        StopLoggingAllocations();
        CHECK_EQUAL(42, result);
        CHECK_EQUAL(0u, allocations.size());
    }

    TEST_FIXTURE(InvocationFixture, Invoke_OfAThrowingMethod_GivesNullAndLogsOneExceptionRecordForTheContext)
    {
        ScopedLogRecordRecorder records;
        ScriptingInvocation invocation(Method("Calls", "ThrowsBeforeReturningTrue"));
        invocation.exceptionContextInstanceID = 1234;
        ScriptingExceptionPtr exception;
        ExpectExceptionRecord("InvalidOperationException: thrown on purpose");
        CHECK(invocation.Invoke(&exception).IsNull());
        CHECK(!exception.IsNull());
        CHECK_EQUAL(1u, records.Records().size());
        if (records.Records().size() == 1)
        {
            const RecordedLogEntry& record = records.Records()[0];
            CHECK_EQUAL(LogType_Exception, record.type);
            CHECK_EQUAL(kExceptionRecordMode, record.mode);
            CHECK_EQUAL(1234, record.instanceID);
            CHECK_EQUAL("InvalidOperationException", record.exceptionClass);
            CHECK_EQUAL("InvalidOperationException: thrown on purpose", record.message);
            CHECK(record.stackTrace.find("ThrowsBeforeReturningTrue") != std::string::npos);
            CHECK(record.strippedStackTrace.find("ScriptingInvocationFixture.Calls.ThrowsBeforeReturningTrue") != std::string::npos);
            CHECK_EQUAL(-1, record.column);
        }

        invocation.logException = false;
        CHECK(invocation.Invoke(&exception).IsNull());
        CHECK(!exception.IsNull());
        CHECK_EQUAL(1u, records.Records().size());
        CHECK(!invocation.Invoke<bool>(&exception));
    }

    TEST_FIXTURE(InvocationFixture, InvokeChecked_RefusesWhatCannotBeCalled_WithoutCallingTheRuntime)
    {
        const int callsBefore = StaticInt("Calls", "calls");
        ScopedLogRecordRecorder records;

        ScriptingInvocation noMethod(static_cast<ScriptingMethodPtr>(nullptr));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Failed to call function because it was null");
        CHECK(noMethod.InvokeChecked(nullptr).IsNull());

        ScriptingInvocation staticWithReceiver(NewObject("Calls"), Method("Calls", "ThrowsBeforeReturningTrue"));
        staticWithReceiver.exceptionContextInstanceID = 77;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Failed to call static function ThrowsBeforeReturningTrue because an object was provided");
        CHECK(staticWithReceiver.InvokeChecked(nullptr).IsNull());

        ScriptingInvocation instanceWithout(Method("Calls", "Instance"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Failed to call instance function Instance because the no object was provided");
        CHECK(instanceWithout.InvokeChecked(nullptr).IsNull());

        ScriptingInvocation wrongCount(Method("Calls", "OneParameter"));
        CHECK(!wrongCount.Check());

        CHECK_EQUAL(callsBefore, StaticInt("Calls", "calls"));
        CHECK_EQUAL(0u, records.CountOfType(LogType_Exception));
        CHECK_EQUAL(3u, records.Records().size());
        if (records.Records().size() == 3)
        {
            CHECK_EQUAL(1u, records.Records()[0].mode);
            CHECK_EQUAL(0, records.Records()[0].instanceID);
            CHECK_EQUAL(77, records.Records()[1].instanceID);
        }
    }

    TEST_FIXTURE(InvocationFixture, CallStaticMonoMethod_LogsWhatItCannotFindOrWhatTheMethodThrows)
    {
        ScopedLogRecordRecorder records;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Couldn't call method Run because the class NoSuchClass or method couldn't be found.");
        CHECK(CallStaticMonoMethod("NoSuchClass", "Run").IsNull());

        ScriptingExceptionPtr exception;
        ExpectExceptionRecord("InvalidOperationException: thrown on purpose");
        CHECK(CallStaticMonoMethod(Method("Calls", "ThrowsBeforeReturningTrue"), nullptr, &exception).IsNull());
        CHECK(!exception.IsNull());
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        CHECK_EQUAL(2u, records.Records().size());
        if (records.Records().size() == 2)
            CHECK_EQUAL(0, records.Records()[1].instanceID);
    }

    TEST_FIXTURE(InvocationFixture, LogException_PutsThePrefixInFrontOfTheExtractedMessage)
    {
        const ScriptingExceptionPtr exception = Thrown("ThrowsBeforeReturningTrue");
        ScopedLogRecordRecorder records;
        ExpectExceptionRecord("Prefix: InvalidOperationException: thrown on purpose");
        ExpectExceptionRecord("InvalidOperationException: thrown on purpose");
        ExpectExceptionRecord("InvalidOperationException: thrown on purpose");
        Scripting::LogException(exception, 5, "Prefix: ", true);
        Scripting::LogExceptionFromManaged(exception, 6, nullptr, true);
        Scripting::LogException(exception, 7, nullptr, false);
        CHECK_EQUAL(2u, records.Records().size());
        if (records.Records().size() == 2)
        {
            CHECK_EQUAL("Prefix: InvalidOperationException: thrown on purpose", records.Records()[0].message);
            CHECK_EQUAL(5, records.Records()[0].instanceID);
            CHECK_EQUAL("InvalidOperationException: thrown on purpose", records.Records()[1].message);
            CHECK_EQUAL(6, records.Records()[1].instanceID);
        }
    }

    TEST_FIXTURE(HandlerFixture, LogException_AScriptHandlerThatAccepts_LeavesNoRecord)
    {
        const ScriptingExceptionPtr exception = Thrown("ThrowsBeforeReturningTrue");
        CallStatic("Handlers", "InstallAccepting");
        ScopedLogRecordRecorder records;
        Scripting::LogException(exception, 0, nullptr, true);
        CHECK_EQUAL(1, StaticInt("Handlers", "offered"));
        CHECK_EQUAL(0u, records.Records().size());
    }

    TEST_FIXTURE(HandlerFixture, LogException_AHandlerThatThrows_IsNotOfferedItsOwnException)
    {
        const ScriptingExceptionPtr exception = Thrown("ThrowsBeforeReturningTrue");
        CallStatic("Handlers", "InstallThrowing");
        ScopedLogRecordRecorder records;
        ExpectExceptionRecord("ArgumentException: handler threw");
        ExpectExceptionRecord("InvalidOperationException: thrown on purpose");
        Scripting::LogException(exception, 9, nullptr, true);
        CHECK_EQUAL(1, StaticInt("Handlers", "offered"));
        CHECK_EQUAL(2u, records.CountOfType(LogType_Exception));
        CHECK_EQUAL(2u, records.Records().size());
        if (records.Records().size() == 2)
        {
            CHECK_EQUAL("ArgumentException", records.Records()[0].exceptionClass);
            CHECK_EQUAL("InvalidOperationException", records.Records()[1].exceptionClass);
            CHECK_EQUAL(9, records.Records()[1].instanceID);
        }
    }

    TEST_FIXTURE(InvocationFixture, StackTraceInfo_AnExtractorThatThrows_GivesOneErrorAndLeavesTheInformation)
    {
        struct Case
        {
            const char* thrower;
            const char* expected;
        };
        const Case cases[] = {
            { "ThrowsUnreadable",
                "Couldn't extract exception string from exception of type UnreadableException (another exception of class 'NotSupportedException' was "
                "thrown while processing the stack trace)" },
            { "ThrowsUnreadableInvalidOperation",
                "Couldn't extract exception string from exception of type InvalidOperationException (another exception of class "
                "'NullReferenceException' was thrown while processing the stack trace)" },
        };
        for (const Case& c : cases)
        {
            const ScriptingExceptionPtr exception = Thrown(c.thrower);
            CHECK(!exception.IsNull());
            StackTraceInfo info;
            info.message = "kept";
            info.strippedStackTrace = "stripped";
            info.stackTrace = "raw";
            info.file = "File.cs";
            info.line = 3;
            info.column = 4;
            ScopedLogRecordRecorder records;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, c.expected);
            scripting_stack_trace_info_for(exception, info);
            CHECK_EQUAL(std::string("kept"), std::string(info.message.c_str()));
            CHECK_EQUAL(std::string("stripped"), std::string(info.strippedStackTrace.c_str()));
            CHECK_EQUAL(std::string("raw"), std::string(info.stackTrace.c_str()));
            CHECK_EQUAL(std::string("File.cs"), std::string(info.file.c_str()));
            CHECK_EQUAL(3, info.line);
            CHECK_EQUAL(4, info.column);
            CHECK_EQUAL(1u, records.Records().size());
            if (records.Records().size() == 1)
            {
                CHECK_EQUAL(c.expected, records.Records()[0].message);
                CHECK_EQUAL(kErrorWithoutStacktraceMode, records.Records()[0].mode);
                CHECK_EQUAL(0, records.Records()[0].instanceID);
            }
        }
    }

    TEST_FIXTURE(InvocationFixture, RuntimeCreateAndInitObjectLogException_ReturnsTheObjectAndLogsTheConstructorsException)
    {
        ScopedLogRecordRecorder records;
        ExpectExceptionRecord("InvalidOperationException: constructor threw");
        const ScriptingObjectPtr object = Scripting::RuntimeCreateAndInitObjectLogException(Class("ThrowingConstructor"));
        CHECK(!object.IsNull());
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        if (records.Records().size() == 1)
        {
            CHECK_EQUAL("InvalidOperationException: constructor threw", records.Records()[0].message);
            CHECK_EQUAL(0, records.Records()[0].instanceID);
        }
    }

    TEST_FIXTURE(InvocationFixture, TryGetManagedStackFrameDetails_NamesACompiledFixtureMethod_AndNotEngineCode)
    {
        ManagedStackFrame frame;
        frame.sourceFile = "(untouched)";
        frame.lineNumber = -5;
        CHECK(!TryGetManagedStackFrameDetails(reinterpret_cast<void*>(&NotManagedCode), frame));
        CHECK_EQUAL(std::string(""), std::string(frame.methodName.c_str()));

        ScriptingInvocation codeOf(Method("Calls", "CodeAddressOf"));
        codeOf.AddString("Empty");
        const ScriptingObjectPtr boxed = codeOf.Invoke<ScriptingObjectPtr>();
        CHECK(!boxed.IsNull());
        if (boxed.IsNull())
            return;
        char* const address = *static_cast<char**>(scripting_object_unbox(boxed));
        CHECK(TryGetManagedStackFrameDetails(address + 1, frame));
        CHECK_EQUAL(std::string("Empty"), std::string(frame.methodName.c_str()));
        CHECK_EQUAL(std::string("ScriptingInvocationFixture.Calls:Empty ()"), std::string(frame.fullMethodName.c_str()));
        CHECK_EQUAL(std::string("ScriptingInvocationFixture"), std::string(frame.assemblyName.c_str()));
        CHECK_EQUAL(std::string("(untouched)"), std::string(frame.sourceFile.c_str()));
        CHECK_EQUAL(-5, frame.lineNumber);

        // Without a runtime manager nothing is looked up.
        ManagedStackFrame unmanaged;
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
        CHECK(!TryGetManagedStackFrameDetails(address + 1, unmanaged));
        SetManagerPtrInContext(ManagerContext::kMonoManager, scope.manager);
        CHECK_EQUAL(std::string(""), std::string(unmanaged.methodName.c_str()));

        char name[64];
        CHECK(TryGetManagedMethodFullNameForCrash(address + 1, name, sizeof(name)));
        CHECK_EQUAL(std::string("ScriptingInvocationFixture.Calls:Empty"), std::string(name));
        CHECK(!TryGetManagedMethodFullNameForCrash(reinterpret_cast<void*>(&NotManagedCode), name, sizeof(name)));
    }
}

namespace
{
    // The temporary allocator a script system last ran with.
    StackAllocator* gNotedTempAllocator = nullptr;

    void NoteTempAllocator()
    {
        gNotedTempAllocator = TLSAllocator<StackAllocator>::m_UniqueThreadAllocator;
    }
}

INTEGRATION_TEST_SUITE(PlayerLoopScriptSystems)
{
    TEST_FIXTURE(PlayerLoopFixture, ScriptSystem_RunsInATemporaryMemoryScopeOfItsOwn_ClosedWhenItReturns)
    {
        mono_add_internal_call("ScriptingInvocationFixture.Loops::NoteTempAllocator", reinterpret_cast<const void*>(&NoteTempAllocator));
        GetDefaultPlayerLoopInternal();
        CallStatic("Loops", "InstallTempMemoryLoop");
        StackAllocator* const outside = TLSAllocator<StackAllocator>::m_UniqueThreadAllocator;
        gNotedTempAllocator = nullptr;
        PlayerLoop();
        CHECK_NOT_NULL(gNotedTempAllocator);
        if (gNotedTempAllocator == nullptr)
            return;
        CHECK(gNotedTempAllocator != outside);
        CHECK_EQUAL(std::string("ManagedTempMem"), std::string(gNotedTempAllocator->GetName()));
        CHECK_EQUAL(outside, TLSAllocator<StackAllocator>::m_UniqueThreadAllocator);
    }

    TEST_FIXTURE(PlayerLoopFixture, ScriptLoop_CallsEachDelegate_AndGoesOnAfterOneThrows)
    {
        // Built first, so the script loop is not replaced by it at the first frame.
        GetDefaultPlayerLoopInternal();
        ScopedLogRecordRecorder records;
        ExpectExceptionRecord("InvalidOperationException: system threw");
        ExpectExceptionRecord("InvalidOperationException: system threw");
        CallStatic("Loops", "InstallCountingLoop");
        CHECK_EQUAL(0u, records.Records().size());
        PlayerLoop();
        CHECK_EQUAL(2, StaticInt("Loops", "counted"));
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        if (records.Records().size() == 1)
            CHECK_EQUAL("InvalidOperationException: system threw", records.Records()[0].message);
        PlayerLoop();
        CHECK_EQUAL(4, StaticInt("Loops", "counted"));
        CHECK_EQUAL(2u, records.CountOfType(LogType_Exception));
    }

    TEST_FIXTURE(PlayerLoopFixture, DefaultLoop_ReachesScriptsAsATreeOfItsEntriesWithTheirTypes)
    {
        ScriptingInvocation count(Method("Loops", "DefaultLoopEntryCount"));
        CHECK_EQUAL(int(kDefaultPlayerLoopEntryCount), count.Invoke<int>());
        ScriptingInvocation phase(Method("Loops", "FirstPhaseOfTheDefaultLoop"));
        CHECK_EQUAL(std::string("Initialization"), std::string(scripting_cpp_string_for(phase.Invoke<ScriptingStringPtr>()).c_str()));
    }
}

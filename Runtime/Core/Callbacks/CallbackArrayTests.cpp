#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <stdio.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

UNIT_TEST_SUITE(CallbackArray)
{
    bool funcReturnsTrue()
    {
        return true;
    }

    bool funcReturnsFalse()
    {
        return false;
    }

    void funcWithUserData(void* userData)
    {
        ++*static_cast<uint32_t*>(userData);
    }

    bool funcReturnsUserData(void* userData)
    {
        return *static_cast<bool*>(userData);
    }

    void funcUnregistersItselfA(void* userData)
    {
        static_cast<CallbackArray*>(userData)->Unregister(&funcUnregistersItselfA, userData);
    }

    void funcUnregistersItselfB(void* userData)
    {
        static_cast<CallbackArray*>(userData)->Unregister(&funcUnregistersItselfB, userData);
    }

    void func1(core::string& result)
    {
        result += "func1";
    }

    void func2(core::string& result)
    {
        result += "func2";
    }

    void funcParams2(core::string& result, const core::string& a)
    {
        result += a;
    }

    void funcParams3(core::string& result, const core::string& a, const core::string& b)
    {
        result += a + b;
    }

    void funcParams4(core::string& result, const core::string& a, const core::string& b, const core::string& c)
    {
        result += a + b + c;
    }

    void funcParams5(core::string& result, const core::string& a, const core::string& b, const core::string& c, const core::string& d)
    {
        result += a + b + c + d;
    }

    struct Fixture
    {
        static void FixtureFunc1Static(core::string& result) { result += "func1"; }
        static void FixtureFunc2Static(Fixture*, core::string& result) { result += "func2"; }
    };

    struct CallbackArrayReturnsAnyTrueFixture
    {
        CallbackArrayReturnsAnyTrue callback;
    };

    TEST_FIXTURE(Fixture, CanRegister_ClassStaticMethod)
    {
        CallbackArray1<core::string&> myarray;
        core::string result;
        CHECK(!myarray.AnyRegistered());
        CHECK(!myarray.IsRegistered(&FixtureFunc1Static));
        myarray.Register(&FixtureFunc1Static);
        CHECK(myarray.AnyRegistered());
        CHECK(myarray.IsRegistered(&FixtureFunc1Static));
        myarray.Invoke(result);
        CHECK_EQUAL("func1", result);
    }

    TEST_FIXTURE(Fixture, CanRegister_ClassStaticMethodWithClassPointer)
    {
        CallbackArray1<core::string&> myarray;
        core::string result;
        CHECK(!myarray.AnyRegistered());
        CHECK(!myarray.IsRegistered<Fixture>(&FixtureFunc2Static, this));
        myarray.Register<Fixture>(&FixtureFunc2Static, this);
        CHECK(myarray.AnyRegistered());
        CHECK(myarray.IsRegistered<Fixture>(&FixtureFunc2Static, this));
        myarray.Invoke(result);
        CHECK_EQUAL("func2", result);
    }

    TEST(CanRegister_With_UserData)
    {
        CallbackArray myarray;
        uint32_t counter = 0;
        myarray.Register(&funcWithUserData, &counter);
        myarray.Invoke();
        CHECK_EQUAL(1, counter);
    }

    TEST(CanRegister)
    {
        CallbackArray1<core::string&> myarray;
        core::string result;
        CHECK(!myarray.AnyRegistered());
        CHECK(!myarray.IsRegistered(func1));
        myarray.Register(func1);
        CHECK(myarray.AnyRegistered());
        CHECK(myarray.IsRegistered(func1));
        myarray.Invoke(result);
        CHECK_EQUAL("func1", result);
    }

    TEST(CanRegister2Functions)
    {
        CallbackArray1<core::string&> myarray;
        core::string result;
        myarray.Register(func1);
        myarray.Register(func2);
        myarray.Invoke(result);
        CHECK_EQUAL("func1func2", result);
    }

    TEST(CanRegister2Params)
    {
        CallbackArray2<core::string&, const core::string&> myarray;
        core::string result;
        myarray.Register(funcParams2);
        myarray.Invoke(result, core::string("1"));
        CHECK_EQUAL("1", result);
    }

    TEST(CanRegister3Params)
    {
        CallbackArray3<core::string&, const core::string&, const core::string&> myarray;
        core::string result;
        myarray.Register(funcParams3);
        myarray.Invoke(result, core::string("1"), core::string("2"));
        CHECK_EQUAL("12", result);
    }

    TEST(CanRegister4Params)
    {
        CallbackArray4<core::string&, const core::string&, const core::string&, const core::string&> myarray;
        core::string result;
        myarray.Register(funcParams4);
        myarray.Invoke(result, core::string("1"), core::string("2"), core::string("3"));
        CHECK_EQUAL("123", result);
    }

    TEST(CanRegister5Params)
    {
        CallbackArray5<core::string&, const core::string&, const core::string&, const core::string&, const core::string&> myarray;
        core::string result;
        myarray.Register(funcParams5);
        myarray.Invoke(result, core::string("1"), core::string("2"), core::string("3"), core::string("4"));
        CHECK_EQUAL("1234", result);
    }

    TEST(CanUnregister)
    {
        CallbackArray1<core::string&> myarray;
        core::string result;
        myarray.Register(func1);
        myarray.Unregister(func1);
        myarray.Invoke(result);
        CHECK_EQUAL("", result);
    }

    TEST(CanCorrectlyRegisterAndUnregisterEventHandlersWithSameFunctionAndSeparateUserData)
    {
        CallbackArray myarray;
        uint32_t a = 0;
        uint32_t b = 0;
        myarray.Register(&funcWithUserData, &a);
        myarray.Register(&funcWithUserData, &b);
        myarray.Invoke();
        CHECK_EQUAL(1, a);
        CHECK_EQUAL(1, b);
        myarray.Unregister(&funcWithUserData, &b);
        myarray.Invoke();
        CHECK_EQUAL(2, a);
        CHECK_EQUAL(1, b);
    }

    TEST(GetNumRegistered_WithNothingRegistered_ReturnsZero)
    {
        CallbackArray myarray;
        CHECK_EQUAL(0, myarray.GetNumRegistered());
    }

    TEST(GetNumRegistered_Returns_NumberOfRegisteredCallbacks)
    {
        CallbackArray1<core::string&> myarray;
        myarray.Register(func1);
        CHECK_EQUAL(1, myarray.GetNumRegistered());
        myarray.Register(func2);
        CHECK_EQUAL(2, myarray.GetNumRegistered());
    }

    TEST(GetNumRegistered_DoesDecrease_WhenCallbackUnregistered)
    {
        CallbackArray1<core::string&> myarray;
        myarray.Register(func1);
        myarray.Register(func2);
        myarray.Unregister(func2);
        CHECK_EQUAL(1, myarray.GetNumRegistered());
        myarray.Unregister(func1);
        CHECK_EQUAL(0, myarray.GetNumRegistered());
    }

    TEST(CanRegisterAndUnregisterFromCurrentCallbackArray)
    {
        CallbackArray myarray;
        myarray.Register(&funcUnregistersItselfA, &myarray);
        myarray.Invoke();
        CHECK_EQUAL(0, myarray.GetNumRegistered());
    }

    TEST(CanRegisterMultipleAndUnregisterFromCurrentCallbackArray)
    {
        CallbackArray myarray;
        uint32_t counter = 0;
        myarray.Register(&funcWithUserData, &counter);
        myarray.Register(&funcUnregistersItselfA, &myarray);
        myarray.Register(&funcWithUserData, &counter);
        myarray.Register(&funcUnregistersItselfB, &myarray);
        myarray.Register(&funcWithUserData, &counter);
        myarray.Invoke();
        CHECK_EQUAL(3, myarray.GetNumRegistered());
        CHECK_EQUAL(3, counter);
        myarray.Invoke();
        CHECK_EQUAL(6, counter);
    }

    TEST_FIXTURE(CallbackArrayReturnsAnyTrueFixture, CallbackArrayReturnsAnyTrue_WithNoSubscribers_ReturnsFalse)
    {
        CHECK(!callback.Invoke());
    }

    TEST_FIXTURE(CallbackArrayReturnsAnyTrueFixture, CallbackArrayReturnsAnyTrue_WithSubscriberReturningFalse_ReturnsFalse)
    {
        callback.Register(funcReturnsFalse);
        CHECK(!callback.Invoke());
    }

    TEST_FIXTURE(CallbackArrayReturnsAnyTrueFixture, CallbackArrayReturnsAnyTrue_WithSubscriberReturningTrue_ReturnsTrue)
    {
        callback.Register(funcReturnsTrue);
        CHECK(callback.Invoke());
    }

    TEST_FIXTURE(CallbackArrayReturnsAnyTrueFixture, CallbackArrayReturnsAnyTrue_WithMultipleSubscribers_CanReturnTrue)
    {
        callback.Register(funcReturnsFalse);
        callback.Register(funcReturnsTrue);
        CHECK(callback.Invoke());
        callback.Clear();
        callback.Register(funcReturnsTrue);
        callback.Register(funcReturnsFalse);
        CHECK(callback.Invoke());
    }

    TEST_FIXTURE(CallbackArrayReturnsAnyTrueFixture, CallbackArrayReturnsAnyTrue_WithSubscriberWithUserData_ReturnsCorrectResult)
    {
        bool flag = false;
        callback.Register(&funcReturnsUserData, &flag);
        callback.Register(funcReturnsFalse);
        CHECK(!callback.Invoke());
        flag = true;
        CHECK(callback.Invoke());
    }
}

// Behaviour the suite above does not reach: the capacity limit and changes
// made to an array while it is being invoked.
UNIT_TEST_SUITE(CallbackArrayInvocation)
{
    std::string gTrace;

    void TraceA() { gTrace += "a"; }
    void TraceB() { gTrace += "b"; }
    void TraceC() { gTrace += "c"; }

    void Count(void* userData)
    {
        ++*static_cast<int*>(userData);
    }

    struct ArrayAndCounter
    {
        CallbackArray* array;
        int calls;
    };

    // Appends TraceC during the pass, once.
    void RegistersTraceC(void* userData)
    {
        ArrayAndCounter* self = static_cast<ArrayAndCounter*>(userData);
        gTrace += "r";
        if (self->calls++ == 0)
            self->array->Register(&TraceC);
    }

    // Removes TraceB, which comes later in the array.
    void UnregistersTraceB(void* userData)
    {
        gTrace += "u";
        static_cast<CallbackArray*>(userData)->Unregister(&TraceB);
    }

    struct TraceFixture
    {
        TraceFixture() { gTrace.clear(); }
    };

    TEST_FIXTURE(TraceFixture, CallbackRegisteredDuringInvocation_IsCalledInTheSamePass)
    {
        CallbackArray array;
        ArrayAndCounter state = { &array, 0 };
        array.Register(&RegistersTraceC, &state);
        array.Register(&TraceA);
        array.Invoke();
        CHECK_EQUAL("rac", gTrace);
        CHECK_EQUAL(3, array.GetNumRegistered());
    }

    TEST_FIXTURE(TraceFixture, LaterCallbackUnregisteredDuringInvocation_IsNotCalled_AndTheRestKeepTheirOrder)
    {
        CallbackArray array;
        array.Register(&TraceA);
        array.Register(&UnregistersTraceB, &array);
        array.Register(&TraceB);
        array.Register(&TraceC);
        array.Invoke();
        CHECK_EQUAL("auc", gTrace);
        CHECK_EQUAL(3, array.GetNumRegistered());
        CHECK(!array.IsRegistered(&TraceB));

        gTrace.clear();
        array.Invoke();
        CHECK_EQUAL("auc", gTrace);
    }

    TEST_FIXTURE(TraceFixture, UnregisterOutsideInvocation_MovesLaterEntriesDownInOrder)
    {
        struct Case
        {
            void (*removed)();
            const char* expected;
        };
        const Case cases[] = { { &TraceA, "bc" }, { &TraceB, "ac" }, { &TraceC, "ab" } };
        for (const Case& c : cases)
        {
            CallbackArray array;
            array.Register(&TraceA);
            array.Register(&TraceB);
            array.Register(&TraceC);
            array.Unregister(c.removed);
            CHECK_EQUAL(2, array.GetNumRegistered());
            gTrace.clear();
            array.Invoke();
            CHECK_EQUAL(c.expected, gTrace);
        }
    }

    TEST(SameFunctionAndUserDataRegisteredThreeTimes_IsCalledThreeTimes)
    {
        CallbackArray array;
        int counter = 0;
        for (int i = 0; i < 3; ++i)
            array.Register(&Count, &counter);
        array.Invoke();
        CHECK_EQUAL(3, counter);
        array.Unregister(&Count, &counter);
        array.Invoke();
        CHECK_EQUAL(5, counter);
    }

    TEST_FIXTURE(TraceFixture, UnregisteringWhatWasNeverRegistered_ChangesNothing)
    {
        CallbackArray array;
        int counter = 0;
        array.Register(&TraceA);
        array.Unregister(&TraceB);
        array.Unregister(&Count, &counter);
        // The same function with other user data is another entry.
        array.Unregister(&TraceA, &counter);
        CHECK_EQUAL(1, array.GetNumRegistered());
        array.Invoke();
        CHECK_EQUAL("a", gTrace);
    }

    TEST_FIXTURE(TraceFixture, PlainFunctionStoredWithUserData_IsCalledWithoutIt_AndMatchedWithIt)
    {
        CallbackArray array;
        int token = 0;
        array.Register(&TraceA, nullptr, &token);
        CHECK(!array.IsRegistered(&TraceA));
        CHECK(array.IsRegistered(&TraceA, &token));
        array.Invoke();
        CHECK_EQUAL("a", gTrace);
        array.Unregister(&TraceA);
        CHECK_EQUAL(1, array.GetNumRegistered());
        array.Unregister(&TraceA, &token);
        CHECK_EQUAL(0, array.GetNumRegistered());
    }

    struct Tracer
    {
        char letter;
    };

    void TraceTracer(Tracer* tracer) { gTrace += tracer->letter; }
    void TraceConstTracer(const Tracer* tracer) { gTrace += char(tracer->letter - 'a' + 'A'); }

    // Typed callbacks carry their own caller; it must travel with its entry
    // when removal moves later entries down, and match untyped lookups.
    TEST_FIXTURE(TraceFixture, TypedUserDataCallbacks_GetTheirOwnObject_InOrder_AfterEntriesMoveDown)
    {
        CallbackArray array;
        Tracer x = { 'x' };
        Tracer y = { 'y' };
        const Tracer z = { 'z' };
        array.Register(&TraceA);
        array.Register(&TraceTracer, &x);
        array.Register(&TraceB);
        array.Register(&TraceConstTracer, &z);
        array.Register(&TraceTracer, &y);
        array.Invoke();
        CHECK_EQUAL("axbZy", gTrace);

        array.Unregister(&TraceA);
        array.Unregister(&TraceTracer, &x);
        gTrace.clear();
        array.Invoke();
        CHECK_EQUAL("bZy", gTrace);

        CHECK(array.IsRegistered(reinterpret_cast<void (*)(void*)>(&TraceTracer), &y));
        CHECK(!array.IsRegistered(&TraceTracer, &x));
        array.Unregister(reinterpret_cast<void (*)(void*)>(&TraceConstTracer), const_cast<Tracer*>(&z));
        gTrace.clear();
        array.Invoke();
        CHECK_EQUAL("by", gTrace);
        CHECK_EQUAL(2, array.GetNumRegistered());
    }

    bool TrueAndTrace()
    {
        gTrace += "t";
        return true;
    }

    bool FalseAndTrace()
    {
        gTrace += "f";
        return false;
    }

    TEST_FIXTURE(TraceFixture, ReturnsAnyTrue_StopsAtTheFirstCallbackReturningTrue)
    {
        CallbackArrayReturnsAnyTrue array;
        array.Register(&FalseAndTrace);
        array.Register(&TrueAndTrace);
        array.Register(&FalseAndTrace);
        CHECK(array.Invoke());
        CHECK_EQUAL("ft", gTrace);
    }

    void AddToTotal(void* userData, int value, int scale)
    {
        *static_cast<int*>(userData) += value * scale;
    }

    void ChangeCopy(int value, int scale)
    {
        value += 100;
        scale += 100;
        (void)value;
        (void)scale;
    }

    TEST(ValueArguments_ReachEveryCallbackUnchanged)
    {
        CallbackArray2<int, int> array;
        int total = 0;
        array.Register(&AddToTotal, &total);
        array.Register(&ChangeCopy);
        array.Register(&AddToTotal, &total);
        array.Invoke(3, 5);
        CHECK_EQUAL(30, total);
    }

    TEST(Clear_EmptiesTheArray_ForReuse)
    {
        CallbackArray array;
        int counter = 0;
        array.Register(&Count, &counter);
        array.Register(&Count, &counter);
        array.Clear();
        CHECK(!array.AnyRegistered());
        CHECK_EQUAL(0, array.GetNumRegistered());
        array.Invoke();
        CHECK_EQUAL(0, counter);
        array.Register(&Count, &counter);
        array.Invoke();
        CHECK_EQUAL(1, counter);
    }

    // Fills an array to the limit, then registers once more. With
    // continueAfterFatal the trap of the fatal record is ignored, so the
    // process goes on and reports what the array holds.
    void OverfillArray(void* userData)
    {
        const bool continueAfterFatal = userData != nullptr;
        if (continueAfterFatal)
            signal(SIGTRAP, SIG_IGN);
        static CallbackArray array;
        int counter = 0;
        for (int i = 0; i < kMaxCallback; ++i)
            array.Register(&Count, &counter);
        printf("registered=%u\n", array.GetNumRegistered());
        fflush(stdout);
        array.Register(&TraceA);
        array.Invoke();
        printf("after: registered=%u calls=%d traceA=%d\n", array.GetNumRegistered(), counter, array.IsRegistered(&TraceA) ? 1 : 0);
        fflush(stdout);
    }

    TEST(RegisteringPastTheLimit_LogsAFatalError_AndKeepsTheFirst128)
    {
        int continueAfterFatal = 1;
        // The child's console is read back, so its log text must reach it.
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult result = RunInChildProcess(&OverfillArray, &continueAfterFatal);
        CHECK(result.exited);
        CHECK_EQUAL(0, result.exitCode);
        CHECK(result.output.find("registered=128\n") != std::string::npos);
        CHECK(result.output.find("Callback registration failed. Increase kMaxCallback.") != std::string::npos);
        CHECK(result.output.find("./Runtime/Core/Callbacks/CallbackArray.h") != std::string::npos);
        CHECK(result.output.find("after: registered=128 calls=128 traceA=0\n") != std::string::npos);
    }

    TEST(RegisteringPastTheLimit_EndsTheProcess)
    {
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult result = RunInChildProcess(&OverfillArray, nullptr);
        CHECK(result.signaled);
        CHECK_EQUAL(SIGTRAP, result.signalNumber);
        CHECK(result.output.find("Callback registration failed. Increase kMaxCallback.") != std::string::npos);
        CHECK(result.output.find("after:") == std::string::npos);
    }
}

// Several threads invoking one array at once, as log callbacks are.
UNIT_TEST_SUITE(CallbackArrayThreads)
{
    struct SharedArray
    {
        CallbackArray array;
        std::atomic<int> counted{ 0 };
        std::atomic<int> selfRemovals{ 0 };
    };

    void CountAtomically(void* userData)
    {
        ++static_cast<SharedArray*>(userData)->counted;
    }

    // The first thread to get here removes this entry while other passes run.
    void UnregistersItselfOnce(void* userData)
    {
        SharedArray* shared = static_cast<SharedArray*>(userData);
        if (shared->selfRemovals.fetch_add(1) == 0)
            shared->array.Unregister(&UnregistersItselfOnce, userData);
    }

    TEST(EightThreadsInvoking_CallEveryEntry_AndRemovalDuringTheirPassesIsCompactedAfterwards)
    {
        SharedArray shared;
        shared.array.Register(&UnregistersItselfOnce, &shared);
        shared.array.Register(&CountAtomically, &shared);

        const int kThreads = 8;
        const int kPasses = 200;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&shared]() {
                for (int i = 0; i < kPasses; ++i)
                    shared.array.Invoke();
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        CHECK_EQUAL(kThreads * kPasses, shared.counted.load());
        CHECK(shared.selfRemovals.load() >= 1);
        CHECK(!shared.array.IsRegistered(&UnregistersItselfOnce, &shared));
        CHECK_EQUAL(1u, shared.array.GetNumRegistered());
    }
}

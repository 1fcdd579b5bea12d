// Coroutines on the real runtime, driven frame by frame through the player
// loop's delayed calls: what each yielded value resumes and when, nesting,
// waiting for another coroutine and for asynchronous operations, stopping,
// and the record's release, checked with the live-record count.
#include "Runtime/Mono/Coroutine.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptHooksTestFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using ScriptHooksTesting::ScriptHooksFixture;

namespace
{
    const char kNaN[] = "float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.";
    const char kSecondWaiter[] = "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!";
    const char kYieldedTwice[] =
        "This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.";

    class TestOperation : public AsyncOperation
    {
    public:
        TestOperation() : AsyncOperation(kMemDefault) {}
        bool IsDone() const override { return done; }
        float GetProgress() const override { return done ? 1.0f : 0.0f; }
        bool done = false;
    };

    struct CoroutineFixture : ScriptHooksFixture
    {
        CoroutineFixture()
            : liveBefore(Coroutine::GetLiveRecordCount())
        {
        }

        ~CoroutineFixture()
        {
            SetOperation(nullptr);
            if (operation != nullptr)
                operation->Release();
        }

        int Live() const { return Coroutine::GetLiveRecordCount() - liveBefore; }

        // A managed operation for the scripts, over a native one the test holds.
        void SetOperation(TestOperation* native)
        {
            ScriptingObjectPtr managed;
            ScriptingClassPtr klass = GetCoreScriptingClasses().AsyncOperation;
            if (native != nullptr && klass != nullptr)
            {
                managed = scripting_object_new(klass);
                ScriptingFieldPtr pointer = scripting_class_get_field_from_name(klass, "m_Ptr");
                memcpy(reinterpret_cast<char*>(managed.GetBackendPointer()) + scripting_field_get_offset(pointer), &native, sizeof(native));
            }
            ScriptingInvocation invocation(Method("Routines", "SetOperation"));
            invocation.AddObject(managed);
            invocation.Invoke();
        }

        int liveBefore;
        TestOperation* operation = nullptr;
    };
}

INTEGRATION_TEST_SUITE(Coroutines)
{
    TEST_FIXTURE(CoroutineFixture, YieldedValues_ResumeTheCoroutineWhenTheyShould_FrameByFrame)
    {
        CHECK(classes.loaded && image != nullptr);
        struct Case
        {
            const char* routine;
            const char* firstStep;
            const char* frames; // each frame's calls, "|" after each
            const char* expectedError;
            Testing::ExpectFailureType errorType;
            bool runningAfter;
            int heldByManagedObjects; // finished records a script's Coroutine object still holds
            const char* alongside; // started just before, to place the steps among the frame's points
        };
        const Case cases[] = {
            // Never in the frame it yielded in.
            { "YieldsNull", "null 0", "null 1|null 2|||", nullptr, Testing::kExpectFailureError, false, 0, nullptr },
            { "WaitsNaN", "nan 0", "||||", kNaN, Testing::kExpectFailureError, true, 0, nullptr },
            // The outer one resumes in the step the inner one finishes in.
            { "Outer", "outer 0 inner 0", "inner 1 outer 1||||", nullptr, Testing::kExpectFailureError, false, 0, nullptr },
            { "FirstWaiter", "long 0", "|long 1 first resumed|||", nullptr, Testing::kExpectFailureError, false, 1, nullptr },
            { "WaitsForStarted", "waits 0 inner 0", "inner 1 waits 1||||", nullptr, Testing::kExpectFailureError, false, 1, nullptr },
            // End of frame after the frame's dynamic point, the fixed point
            // of the next frame before it; end of frame in the frame it is
            // yielded in.
            { "Points", "null 0 points 0", "null 1 end|fixed null 2 end|||", nullptr, Testing::kExpectFailureError, false, 0, "YieldsNull" },
            // Half a second: not at 0.3 s, at 0.6 s.
            { "WaitsHalfASecond", "secs 0", "|secs 1|||", nullptr, Testing::kExpectFailureError, false, 0, nullptr },
            // A coroutine that already finished resumes the waiter in the same step.
            { "WaitsForDone", "fire 0", "fire 1 done 0 done 1||||", nullptr, Testing::kExpectFailureError, false, 1, nullptr },
        };
        for (const Case& testCase : cases)
        {
            const int liveBeforeCase = Live();
            MonoBehaviour* behaviour = Load("Routines");
            ScopedLogRecordRecorder log;
            if (testCase.expectedError != nullptr)
                ExpectFailureTriggeredByTest(testCase.errorType, testCase.expectedError);
            if (testCase.alongside != nullptr)
                behaviour->StartCoroutine(testCase.alongside, ScriptingObjectPtr());
            behaviour->StartCoroutine(testCase.routine, ScriptingObjectPtr());
            CHECK_EQUAL(testCase.firstStep, Take());
            CHECK_EQUAL(testCase.frames, Frames(4));
            CHECK_EQUAL(testCase.expectedError != nullptr ? 1u : 0u, log.Records().size());
            CHECK_EQUAL(testCase.runningAfter, !behaviour->GetCoroutines().empty());
            behaviour->StopAllCoroutines();
            CHECK(behaviour->GetCoroutines().empty());
            CHECK_EQUAL(0u, delayedCalls->GetCallCount());
            CHECK(Live() - liveBeforeCase <= testCase.heldByManagedObjects);
            DestroyObjectHighLevel(behaviour);
        }
    }

    TEST_FIXTURE(CoroutineFixture, SecondCoroutineYieldingTheSameRunningCoroutine_IsToldThereIsOneWaiter_AndNeverResumes)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("FirstWaiter", ScriptingObjectPtr());
        CHECK_EQUAL("long 0", Take());
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, kSecondWaiter);
        CHECK(behaviour->StartCoroutine("SecondWaiter", ScriptingObjectPtr()) == nullptr);
        CHECK_EQUAL(1u, log.Records().size());
        for (const RecordedLogEntry& entry : log.Records())
        {
            CHECK_EQUAL(kSecondWaiter, entry.message);
            CHECK_EQUAL(4u, entry.mode);
            CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
        }
        CHECK_EQUAL("|long 1 first resumed|||", Frames(4));
        CHECK(behaviour->GetCoroutines().empty());
    }

    TEST_FIXTURE(CoroutineFixture, AsyncOperation_ADoneOneResumesNextFrame_OneYieldedTwiceLogsAndTheSecondResumesNextFrame)
    {
        CHECK(classes.loaded);
        operation = OZMAR_NEW(TestOperation, kMemDefault)();
        operation->done = true;
        SetOperation(operation);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("WaitsForOperation", ScriptingObjectPtr());
        CHECK_EQUAL("op 0", Take());
        CHECK_EQUAL("op 1||", Frames(2));

        operation->done = false;
        behaviour->StartCoroutine("WaitsForOperation", ScriptingObjectPtr());
        CHECK(operation->HasCoroutineCallback());
        CHECK_EQUAL(2, operation->GetRefCount());
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kYieldedTwice);
        behaviour->StartCoroutine("WaitsForOperation", ScriptingObjectPtr());
        CHECK_EQUAL(1u, log.Records().size());
        CHECK_EQUAL("op 0 op 0", Take());
        CHECK_EQUAL("op 1||", Frames(2));
        CHECK_EQUAL(1, Live());

        operation->done = true;
        operation->InvokeCoroutine();
        CHECK_EQUAL("op 1", Take());
        CHECK(!operation->HasCoroutineCallback());
        CHECK_EQUAL(1, operation->GetRefCount());
        CHECK_EQUAL(0, Live());
    }

    TEST_FIXTURE(CoroutineFixture, CoroutineEndingInItsFirstStep_GivesNull_AndLeavesNoRecord)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        CHECK(behaviour->StartCoroutine("EndsAtOnce", ScriptingObjectPtr()) == nullptr);
        CHECK(behaviour->StartCoroutineManaged("EndsAtOnce", ScriptingObjectPtr()).IsNull());
        CHECK_EQUAL("once once", Take());
        CHECK(behaviour->GetCoroutines().empty());
        CHECK_EQUAL(0, Live());

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: step failed");
        CHECK(behaviour->StartCoroutine("Throws", ScriptingObjectPtr()) == nullptr);
        CHECK_EQUAL("throws", Take());
        CHECK_EQUAL(0, Live());

        // The outer one is never resumed, so it holds nothing for it.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: step failed");
        CHECK(behaviour->StartCoroutine("YieldsThrowing", ScriptingObjectPtr()) == nullptr);
        CHECK_EQUAL("yields throwing throws", Take());
        CHECK(behaviour->GetCoroutines().empty());
        CHECK_EQUAL(0, Live());
        CHECK_EQUAL("||", Frames(2));
    }

    TEST_FIXTURE(CoroutineFixture, StartingFails_OnAnInactiveGameObjectAndForAMissingMethod_WithTheirErrors)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Coroutine 'Nope' couldn't be started!");
        CHECK(behaviour->StartCoroutine("Nope", ScriptingObjectPtr()) == nullptr);
        gameObject->Deactivate(kDeactivateNormal);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Coroutine 'YieldsNull' couldn't be started because the the game object '");
        CHECK(behaviour->StartCoroutine("YieldsNull", ScriptingObjectPtr()) == nullptr);
        CHECK_EQUAL("", Take());
        CHECK_EQUAL(0, Live());
    }

    TEST_FIXTURE(CoroutineFixture, StartingFails_ForABrokenEnumerator_OnADeactivatingOrInactiveGameObject_WithTheirTexts)
    {
        CHECK(classes.loaded);
        gameObject->SetName("Gun");
        enum How
        {
            kFromNoEnumerator,
            kNamedWithNoEnumerator,
            kFromAnEnumeratorWhileDeactivating,
            kNamedWhileDeactivating,
            kFromAnEnumeratorWhenInactive,
        };
        struct Case
        {
            How how;
            const char* message;
            Testing::ExpectFailureType type;
            uint32_t mode;
        };
        const Case cases[] = {
            { kFromNoEnumerator, "Coroutine couldn't be started!", Testing::kExpectFailureLog, 4u },
            { kNamedWithNoEnumerator, "Coroutine 'Fire' couldn't be started!", Testing::kExpectFailureLog, 4u },
            { kFromAnEnumeratorWhileDeactivating, "Coroutine couldn't be started because the game object 'Gun' is being deactivated!",
                Testing::kExpectFailureError, 1u },
            { kNamedWhileDeactivating, "Coroutine 'Fire' couldn't be started because the game object 'Gun' is being deactivated!",
                Testing::kExpectFailureError, 1u },
            { kFromAnEnumeratorWhenInactive, "Coroutine couldn't be started because the the game object 'Gun' is inactive!",
                Testing::kExpectFailureError, 1u },
        };
        for (const Case& testCase : cases)
        {
            MonoBehaviour* behaviour = Load("DisableStarter");
            ScopedLogRecordRecorder log;
            ExpectFailureTriggeredByTest(testCase.type, testCase.message);
            switch (testCase.how)
            {
                case kFromNoEnumerator:
                    CHECK(behaviour->StartCoroutineManaged2(ScriptingObjectPtr()).IsNull());
                    break;
                case kNamedWithNoEnumerator:
                    CHECK(behaviour->CreateCoroutine(ScriptingObjectPtr(), Method("DisableStarter", "Fire")) == nullptr);
                    break;
                case kFromAnEnumeratorWhileDeactivating:
                case kNamedWhileDeactivating:
                {
                    ScriptingInvocation arm(Method("DisableStarter", "Arm"));
                    arm.AddInt(testCase.how == kNamedWhileDeactivating ? 2 : 1);
                    arm.Invoke();
                    gameObject->Deactivate(kDeactivateNormal);
                    break;
                }
                case kFromAnEnumeratorWhenInactive:
                {
                    ScriptingObjectPtr routine = ScriptingInvocation(behaviour->GetInstance(), Method("DisableStarter", "Fire")).Invoke();
                    gameObject->Deactivate(kDeactivateNormal);
                    CHECK(behaviour->StartCoroutineManaged2(routine).IsNull());
                    break;
                }
            }
            CHECK_EQUAL(1u, log.Records().size());
            for (const RecordedLogEntry& entry : log.Records())
            {
                CHECK_EQUAL(testCase.message, entry.message);
                CHECK_EQUAL(testCase.mode, entry.mode);
                CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
            }
            CHECK_EQUAL("", Take());
            CHECK(behaviour->GetCoroutines().empty());
            CHECK_EQUAL(0, Live());
            gameObject->Activate();
            DestroyObjectHighLevel(behaviour);
        }
    }

    TEST_FIXTURE(CoroutineFixture, AScriptEndingItsOwnBehaviourOrCoroutineDuringTheStart_LeavesNothingScheduled)
    {
        CHECK(classes.loaded);
        struct Case
        {
            const char* routine;
            const char* notes;
            bool behaviourRemains;
        };
        const Case cases[] = {
            // Destroys its behaviour, then returns an enumerator: no coroutine starts.
            { "DestroysItself", "", false },
            // The enumerator's Current stops every coroutine: not scheduled again.
            { "StopsInCurrent", "move current stops", true },
        };
        for (const Case& testCase : cases)
        {
            MonoBehaviour* behaviour = Load("Routines");
            const int behaviourID = behaviour->GetInstanceID();
            CHECK(behaviour->StartCoroutine(testCase.routine, ScriptingObjectPtr()) == nullptr);
            CHECK_EQUAL(testCase.notes, Take());
            CHECK_EQUAL(testCase.behaviourRemains, Object::LookUpInstanceID(behaviourID) != nullptr);
            if (testCase.behaviourRemains)
                CHECK(behaviour->GetCoroutines().empty());
            CHECK_EQUAL(0u, delayedCalls->GetCallCount());
            CHECK_EQUAL(0, Live());
            CHECK_EQUAL("||", Frames(2));
            if (testCase.behaviourRemains)
                DestroyObjectHighLevel(behaviour);
        }
    }

    TEST_FIXTURE(CoroutineFixture, ContinuingOnAnotherBehaviour_LogsTheContinueFailure_AndRunsNoStep)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        MonoBehaviour* other = Load("Routines");
        Coroutine* fire = behaviour->StartCoroutine("Fire", ScriptingObjectPtr());
        CHECK(fire != nullptr);
        if (fire == nullptr)
            return;
        CHECK_EQUAL("fire 0", Take());
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Coroutine continue failure");
        CHECK_EQUAL(int(kCallObjectStateFinished), int(Coroutine::ContinueCoroutine(other, fire)));
        CHECK_EQUAL(1u, log.Records().size());
        for (const RecordedLogEntry& entry : log.Records())
            CHECK_EQUAL(1u, entry.mode);
        CHECK_EQUAL("", Take());
        CHECK_EQUAL(1, Live());
        CHECK_EQUAL("fire 1|", Frames(1));
        CHECK_EQUAL(0, Live());
    }

    TEST_FIXTURE(CoroutineFixture, DeactivatingTheGameObject_StopsAllCoroutines_DisablingTheBehaviourStopsNone)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("YieldsNull", ScriptingObjectPtr());
        behaviour->StartCoroutine("Outer", ScriptingObjectPtr());
        Take();
        CHECK_EQUAL(3, Live());
        behaviour->SetEnabled(false);
        CHECK_EQUAL(3u, behaviour->GetCoroutines().size());
        CHECK_EQUAL("null 1 inner 1 outer 1|", Frames(1));
        gameObject->Deactivate(kDeactivateNormal);
        CHECK(behaviour->GetCoroutines().empty());
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        CHECK_EQUAL(0, Live());
        CHECK_EQUAL("||", Frames(2));
    }

    TEST_FIXTURE(CoroutineFixture, StopByMethodName_CancelsTheResumptionsOfBothCoroutinesOfThatMethod_AndReleasesBoth)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("Fire", ScriptingObjectPtr());
        behaviour->StartCoroutine("Fire", ScriptingObjectPtr());
        behaviour->StartCoroutine("YieldsNull", ScriptingObjectPtr());
        CHECK_EQUAL("fire 0 fire 0 null 0", Take());
        CHECK_EQUAL(3u, delayedCalls->GetCallCount());
        behaviour->StopCoroutine("Fire");
        CHECK_EQUAL(1u, delayedCalls->GetCallCount());
        CHECK_EQUAL(1u, behaviour->GetCoroutines().size());
        CHECK_EQUAL(1, Live());
        CHECK_EQUAL("null 1|null 2|", Frames(2));
        CHECK_EQUAL(0, Live());
    }

    TEST_FIXTURE(CoroutineFixture, StoppingAnOuterCoroutine_CancelsTheInnerOnesResumption)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("Outer", ScriptingObjectPtr());
        Take();
        CHECK_EQUAL(2, Live());
        behaviour->StopCoroutine("Outer");
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        CHECK(behaviour->GetCoroutines().empty());
        CHECK_EQUAL(0, Live());
        CHECK_EQUAL("|", Frames(1));
    }

    TEST_FIXTURE(CoroutineFixture, StoppedCoroutineWaitingForAnother_IsNotResumedWhenTheOtherFinishes_AndIsReleased)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        behaviour->StartCoroutine("FirstWaiter", ScriptingObjectPtr());
        Take();
        behaviour->StopCoroutine("FirstWaiter");
        CHECK_EQUAL(1u, behaviour->GetCoroutines().size());
        CHECK_EQUAL("|long 1|", Frames(2));
        CHECK(behaviour->GetCoroutines().empty());
        // The shared Coroutine object keeps Long's finished record until it
        // lets go; nothing else is left.
        CHECK(Live() <= 1);
    }

    TEST_FIXTURE(CoroutineFixture, StopByEnumeratorAndByRecord_CancelTheirResumptions)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Routines");
        Coroutine* first = behaviour->StartCoroutine("Fire", ScriptingObjectPtr());
        Coroutine* second = behaviour->StartCoroutine("Fire", ScriptingObjectPtr());
        CHECK(first != nullptr && second != nullptr && first != second);
        if (first == nullptr || second == nullptr)
            return;
        ScriptingObjectPtr managed = MonoBehaviour::CreateManagedWrapperForCoroutine(second);
        CHECK(!managed.IsNull());
        behaviour->StopCoroutineFromEnumeratorManaged(first->GetEnumerator());
        CHECK_EQUAL(1u, delayedCalls->GetCallCount());
        behaviour->StopCoroutineManaged(second);
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        CHECK(behaviour->GetCoroutines().empty());
        // The managed object holds the finished second record until it
        // releases it.
        CHECK_EQUAL(1, Live());
        CHECK(second->IsDone());
        // As its finalizer would, once; the object forgets the record.
        ScriptingFieldPtr pointer = scripting_class_get_field_from_name(GetCoreScriptingClasses().Coroutine, "m_Ptr");
        memset(reinterpret_cast<char*>(managed.GetBackendPointer()) + scripting_field_get_offset(pointer), 0, sizeof(void*));
        Coroutine_CUSTOM_ReleaseCoroutine(second);
        CHECK_EQUAL(0, Live());
        CHECK_EQUAL("fire 0 fire 0", Take());
    }
}

UNIT_TEST_SUITE(CoroutineRecord)
{
    TEST(ReleasedByItsManagedObjectWhileStillListed_LogsAndLeavesTheListWithoutADanglingNode)
    {
        const int before = Coroutine::GetLiveRecordCount();
        List<Coroutine> list;
        Coroutine* coroutine = OZMAR_NEW(Coroutine, kMemDefault)();
        list.push_back(*coroutine);
        coroutine->m_RefCount = 0;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "coroutine->IsInList()");
        Coroutine::CleanupCoroutineGC(coroutine);
        CHECK(list.empty());
        CHECK_EQUAL(before, Coroutine::GetLiveRecordCount());
    }

    TEST(ReleasedByItsManagedObjectWhileReferenced_StaysUntilTheLastReferenceGoes)
    {
        const int before = Coroutine::GetLiveRecordCount();
        Coroutine* coroutine = OZMAR_NEW(Coroutine, kMemDefault)();
        Coroutine::CleanupCoroutineGC(coroutine);
        CHECK_EQUAL(before + 1, Coroutine::GetLiveRecordCount());
        CHECK_EQUAL(int(kCallObjectStateContinue), int(Coroutine::CleanupCoroutine(coroutine)));
        CHECK_EQUAL(before, Coroutine::GetLiveRecordCount());
    }

    TEST(Filters_MatchTheRecordItsNestedChildItsMethodNameAndItsEnumerator)
    {
        Coroutine parent;
        Coroutine child;
        child.m_IsNested = true;
        child.m_Waiter = &parent;
        CHECK(Coroutine::CompareCoroutineDirect(&parent, &parent));
        CHECK(Coroutine::CompareCoroutineDirect(&child, &parent));
        child.m_IsNested = false;
        CHECK(!Coroutine::CompareCoroutineDirect(&child, &parent));
        CHECK(!Coroutine::CompareCoroutineMethodName(&parent, const_cast<char*>("Fire")));
        child.m_Waiter = nullptr;
    }
}

// Operations outside the preload manager: the base behaviour scripts see,
// the completion path on a live and on a destroyed behaviour, and the
// clean-up of an operation that never completes.

#include "Runtime/Misc/PreloadManagerOperation.h"

#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    class PlainOperation : public AsyncOperation
    {
    public:
        PlainOperation() : AsyncOperation(kMemDefault) {}
        bool IsDone() const override { return false; }
        float GetProgress() const override { return 0.25f; }
    };

    class NothingToPerform : public PreloadManagerOperation
    {
    public:
        NothingToPerform() : PreloadManagerOperation(kMemDefault) {}
        void Perform() override {}
    };

    struct CallbackRecord
    {
        int calls = 0;
        int cleanups = 0;
        Object* calledWith = nullptr;
    };

    CallObjectState RecordCall(Object* object, void* userData)
    {
        CallbackRecord* record = static_cast<CallbackRecord*>(userData);
        ++record->calls;
        record->calledWith = object;
        return kCallObjectStateFinished;
    }

    CallObjectState RecordCleanup(void* userData)
    {
        ++static_cast<CallbackRecord*>(userData)->cleanups;
        return kCallObjectStateFinished;
    }

    Object* ProduceBehaviour()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        return object;
    }

    template<class T>
    T* Make()
    {
        return OZMAR_NEW(T, kMemDefault)();
    }
}

UNIT_TEST_SUITE(AsyncOperation)
{
    TEST(PlainOperation_HasNoPriority_AndAlwaysAllowsActivation)
    {
        PlainOperation* op = Make<PlainOperation>();
        op->SetPriority(7);
        CHECK_EQUAL(0, op->GetPriority());
        op->SetAllowSceneActivation(false);
        CHECK(op->GetAllowSceneActivation());
        op->Release();
    }

    TEST(PreloadOperation_StartsQueued_KeepsItsPriority_AndIgnoresActivationRequests)
    {
        NothingToPerform* op = Make<NothingToPerform>();
        CHECK_EQUAL(PreloadManagerOperation::kPreloadQueued, op->GetStatus());
        CHECK(!op->IsDone());
        CHECK_EQUAL(0.0f, op->GetProgress());
        CHECK_EQUAL(0, op->GetPriority());
        op->SetPriority(4);
        CHECK_EQUAL(4, op->GetPriority());
        op->SetAllowSceneActivation(false);
        CHECK(op->GetAllowSceneActivation());
        CHECK(op->IntegrateTimeSliced(0));
        CHECK(op->GetAllowParallelExecution());
        CHECK(!op->MustCompleteNextFrame());
        CHECK_EQUAL("", std::string(op->GetDebugName()));
        op->SetStatus(PreloadManagerOperation::kPreloadDone);
        CHECK(op->IsDone());
        op->Release();
    }

    TEST(InvokeCoroutine_CallsBackWithTheLiveBehaviour_ThenCleansUpOnce)
    {
        Object* behaviour = ProduceBehaviour();
        CallbackRecord record;
        NothingToPerform* op = Make<NothingToPerform>();
        op->SetCoroutineCallback(&RecordCall, behaviour, &record, &RecordCleanup);
        CHECK_EQUAL(behaviour->GetInstanceID(), op->GetCoroutineBehaviourInstanceID());
        op->InvokeCoroutine();
        CHECK_EQUAL(1, record.calls);
        CHECK_EQUAL(behaviour, record.calledWith);
        CHECK_EQUAL(1, record.cleanups);
        CHECK(!op->HasCoroutineCallback());
        op->InvokeCoroutine();
        CHECK_EQUAL(1, record.calls);
        CHECK_EQUAL(1, record.cleanups);
        op->Release();
        DestroySingleObject(behaviour);
    }

    TEST(InvokeCoroutine_OfADestroyedBehaviour_SkipsTheCallButCleansUp)
    {
        Object* behaviour = ProduceBehaviour();
        CallbackRecord record;
        NothingToPerform* op = Make<NothingToPerform>();
        op->SetCoroutineCallback(&RecordCall, behaviour, &record, &RecordCleanup);
        DestroySingleObject(behaviour);
        op->InvokeCoroutine();
        CHECK_EQUAL(0, record.calls);
        CHECK_EQUAL(1, record.cleanups);
        op->Release();
    }

    TEST(CleanupCoroutine_RunsTheCleanupOnlyWhenACallbackIsStored_AndAMissingCleanupIsSkipped)
    {
        CallbackRecord record;
        NothingToPerform* op = Make<NothingToPerform>();
        op->CleanupCoroutine();
        op->SetCoroutineCallback(nullptr, nullptr, &record, &RecordCleanup);
        op->CleanupCoroutine();
        CHECK_EQUAL(0, record.cleanups);

        op->SetCoroutineCallback(&RecordCall, nullptr, &record, nullptr);
        op->CleanupCoroutine();
        CHECK(!op->HasCoroutineCallback());

        op->SetCoroutineCallback(&RecordCall, nullptr, &record, &RecordCleanup);
        op->CleanupCoroutine();
        op->CleanupCoroutine();
        CHECK_EQUAL(0, record.calls);
        CHECK_EQUAL(1, record.cleanups);
        op->Release();
    }

    TEST(OperationWithoutScriptWrapper_StillCompletes)
    {
        NothingToPerform* op = Make<NothingToPerform>();
        CHECK(!op->HasCachedScriptingObject());
        op->SetCachedScriptingObject(ScriptingObjectPtr());
        CHECK(!op->HasCachedScriptingObject());
        op->SetStatus(PreloadManagerOperation::kPreloadDone);
        op->InvokeCoroutine();
        CHECK(op->IsDone());
        op->Release();
    }
}

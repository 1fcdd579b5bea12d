// Object-list loads through the preload manager and the real persistent
// manager: an empty list and identifiers of nothing both complete at
// progress 1, and the per-object callback queues only what is awoken in
// time slices.

#include "Runtime/Misc/LoadOperation.h"

#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    LoadOperation* MakeLoad(const char* name)
    {
        LoadOperation* op = OZMAR_NEW(LoadOperation, kMemFile)(kMemFile);
        op->SetDebugName(name);
        return op;
    }

    void LoadToCompletion(LoadOperation& op)
    {
        PreloadManager manager;
        manager.AddToQueue(&op);
        manager.WaitForAllAsyncOperationsToComplete();
        manager.Stop();
    }
}

UNIT_TEST_SUITE(LoadOperation)
{
    TEST(NewLoad_ReadsInListOrder_AndKeepsItsDebugName)
    {
        LoadOperation* op = MakeLoad("Loading resource asset: icons");
        CHECK(op->GetDontSortByFile());
        CHECK_EQUAL("Loading resource asset: icons", std::string(op->GetDebugName()));
        CHECK(op->GetTimeSliceAwakeQueue() != nullptr);
        CHECK_EQUAL(0.0f, op->GetProgress());
        op->Release();
    }

    TEST(EmptyList_PerformsAnEmptyLoad_ReachesProgressOne_AndCompletes)
    {
        LoadOperation* op = MakeLoad("empty");
        LoadToCompletion(*op);
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        CHECK(op->GetTimeSliceAwakeQueue() == nullptr);
        CHECK_EQUAL(1, op->GetRefCount());
        op->Release();
    }

    TEST(IdentifiersOfNothing_CompleteWithNothingLoaded)
    {
        LoadOperation* op = MakeLoad("missing");
        op->SetDontSortByFile(false);
        op->GetInstanceIDs().push_back(2000000001);
        op->GetInstanceIDs().push_back(2000000003);
        LoadToCompletion(*op);
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        CHECK(op->GetInstanceIDs().empty());
        CHECK(Object::LookUpInstanceID(2000000001) == nullptr);
        op->Release();
    }

    TEST(ProgressCallback_QueuesNothing_ForAnObjectThatIsNotTimeSliced)
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        TimeSliceAwakeFromLoadQueue queue;
        AddToTimeSliceAwakeFromLoadQueueProgressCallback(*object, &queue);
        CHECK(queue.IsEmpty());
        CHECK(!IsTimeSlicableAssetAndHasNoDependencies(object->GetType()));
        CHECK(!IsTimeslicableSceneAsset(object->GetType()));
        CHECK(!IsTimeSlicableAssetAndHasNoDependencies(nullptr));
        CHECK(!IsTimeslicableSceneAsset(nullptr));
        DestroySingleObject(object);
    }
}

#include "Runtime/Misc/BatchDelete.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"

#include <algorithm>

namespace
{
    profiling::Marker gBatchDeleteObjectsMarker(profiling::kOther, "BatchDeleteObjects", 0);
    profiling::Marker gBatchDeleteObjectsThreadMarker(profiling::kOther, "BatchDeleteObjectsThread", 0);

    BatchDeleteCommitHook* gCommitHook = nullptr;

    void SetEntry(BatchDelete& batch, size_t slot, Object* object)
    {
        batch.objects[slot] = object;
        batch.instanceIDs[slot] = object != nullptr ? object->GetInstanceID() : 0;
    }
}

void CreateBatchDelete(BatchDelete& batch, size_t wanted)
{
    batch.count = 0;
    batch.capacity = std::min(wanted, BatchDelete::kMaxBatchSize);
}

void AddObjectToBatchDelete(BatchDelete& batch, Object* object)
{
    if (batch.count >= batch.capacity)
    {
        CommitBatchDelete(batch);
        CreateBatchDelete(batch, BatchDelete::kMaxBatchSize);
    }
    SetEntry(batch, size_t(batch.count++), object);
}

void CommitBatchDelete(BatchDelete& batch)
{
    profiler_begin(&gBatchDeleteObjectsThreadMarker);
    if (gCommitHook != nullptr)
        gCommitHook(size_t(batch.count));
    {
        ObjectCreationLockScope lock;
        // Every entry is cleaned up before any is freed: a batch may hold a
        // game object and its components in any order, and a clean-up that
        // reaches a neighbour (a transform leaving its parent tells its game
        // object, which asks each of its components) must find it in memory.
        for (uint64_t i = 0; i < batch.count; ++i)
        {
            Object* object = batch.objects[i];
            // An entry whose object already went (listed twice, or deleted by
            // an earlier entry's clean-up) must not be touched again.
            if (object != nullptr && Object::LookUpInstanceID(batch.instanceIDs[i]) == object)
                delete_object_internal_step1(object);
            else
                batch.objects[i] = nullptr;
        }
        for (uint64_t i = 0; i < batch.count; ++i)
        {
            if (batch.objects[i] != nullptr)
                delete_object_internal_step2(batch.objects[i]);
        }
    }
    profiler_end(&gBatchDeleteObjectsThreadMarker);
}

void BatchDeleteObjectInternal(const int* instanceIDs, int count)
{
    if (count <= 0)
        return;
    profiler_begin(&gBatchDeleteObjectsMarker);
    BatchDelete storage;
    BatchDelete* batch = &storage;
    size_t done = 0;
    while (done < size_t(count))
    {
        CreateBatchDelete(*batch, size_t(count) - done);
        for (size_t slot = 0; slot < batch->capacity; ++slot)
            SetEntry(*batch, slot, Object::LookUpInstanceID(instanceIDs[done + slot]));
        batch->count = batch->capacity;
        CommitBatchDelete(*batch);
        done += size_t(batch->capacity);
    }
    profiler_end(&gBatchDeleteObjectsMarker);
}

bool HasBatchDeleteObjects()
{
    return false;
}

void InitializeBatchDelete()
{
}

void CleanupBatchDelete()
{
}

void SetBatchDeleteCommitHookForTests(BatchDeleteCommitHook* hook)
{
    gCommitHook = hook;
}

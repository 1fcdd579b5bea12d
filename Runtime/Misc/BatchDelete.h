#pragma once
// Deleting many objects under one hold of the object-creation lock, at most
// 256 per hold, so other threads that need the lock wait at most one batch.
// Deletion always runs on the calling thread.

#include <stddef.h>
#include <stdint.h>

class Object;

struct BatchDelete
{
    static constexpr size_t kMaxBatchSize = 256;

    uint64_t capacity; // slots in use for this batch
    uint64_t count; // objects added so far
    Object* objects[kMaxBatchSize]; // null entries are skipped
    // Each entry's identifier when it was added: an entry is deleted only
    // while the map still holds that object for it, so an object listed
    // twice is deleted once.
    int instanceIDs[kMaxBatchSize];
};

void CreateBatchDelete(BatchDelete& batch, size_t wanted);
// A full batch is committed and re-created with capacity 256 first.
void AddObjectToBatchDelete(BatchDelete& batch, Object* object);
void CommitBatchDelete(BatchDelete& batch);
// The live objects of the identifiers; identifiers with none are skipped.
// Main thread (the lookups run before the lock is taken).
void BatchDeleteObjectInternal(const int* instanceIDs, int count);

// There is no background deletion: these do nothing, and nothing is pending.
bool HasBatchDeleteObjects();
void InitializeBatchDelete();
void CleanupBatchDelete();

// Called with the number of slots of each committed batch; null removes it.
typedef void BatchDeleteCommitHook(size_t slots);
void SetBatchDeleteCommitHookForTests(BatchDeleteCommitHook* hook);

#pragma once
// WorkStealingRange: the jobs of a parallel loop claim batches of indices,
// each first from its own share and then by stealing half of what another
// job has left. Batches are numbered in chunks of at most 65533 so that a
// batch number fits in 16 bits: each job has one 32-bit cursor word per chunk
// (next batch in the low half, end of its batches in the high half) and its
// own current chunk. Cursor rows and chunk words sit on separate 64-byte
// lines. Each job index is used by one thread at a time.

#include <stdint.h>

class BatchAllocator;

struct WorkStealingRange
{
    static const int kBatchesPerChunk = 65533;

    int batchSize;
    int numJobs;
    int totalIndices;
    int chunkCount;
    int batchesPerChunk;
    uint32_t* cursors; // numJobs rows of max(chunkCount, 16) words
    uint32_t* currentChunks; // one word per job, 16 words apart
};

// Planned in a batch allocator before the memory exists; same fields.
struct WorkStealingAllocationData : WorkStealingRange
{
};

// numJobs -1: one job per batch, but at most the main queue's worker count
// plus one. A batch size below 1 counts as 1.
void AllocateWorkStealingRange(BatchAllocator& allocator, int count, int batchSize, WorkStealingAllocationData& data, int numJobs);
// After the batch allocator committed: gives every job its share.
void InitializeWorkStealingRange(const WorkStealingAllocationData& data, WorkStealingRange& range);
// The next batch of job jobIndex as [beginIndex, endIndex); false with both 0
// once no batch is left anywhere.
bool GetWorkStealingRange(const WorkStealingRange& range, int jobIndex, int& beginIndex, int& endIndex);

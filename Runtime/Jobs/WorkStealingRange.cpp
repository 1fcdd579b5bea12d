#include "Runtime/Jobs/WorkStealingRange.h"

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Utilities/BatchAllocator.h"

namespace
{
    const int kWordsPerLine = 16;

    int RowLength(int chunkCount) { return chunkCount > kWordsPerLine ? chunkCount : kWordsPerLine; }
    uint32_t Pack(uint32_t next, uint32_t end) { return (next & 0xFFFFu) | (end << 16); }
    uint32_t NextOf(uint32_t word) { return word & 0xFFFFu; }
    uint32_t EndOf(uint32_t word) { return word >> 16; }

    int BatchCount(int count, int batchSize)
    {
        return count > 0 ? int((int64_t(count) + batchSize - 1) / batchSize) : 0;
    }

    volatile uint32_t* CursorWord(const WorkStealingRange& range, int job, int chunk)
    {
        return range.cursors + size_t(job) * RowLength(range.chunkCount) + chunk;
    }
}

void AllocateWorkStealingRange(BatchAllocator& allocator, int count, int batchSize, WorkStealingAllocationData& data, int numJobs)
{
    if (batchSize <= 0)
        batchSize = 1;
    if (count < 0)
        count = 0;
    const int batches = BatchCount(count, batchSize);
    if (numJobs == -1)
    {
        const int byBatches = batches > 1 ? batches : 1;
        const int byWorkers = JobSystem::GetJobQueueThreadCount() + 1;
        numJobs = byBatches < byWorkers ? byBatches : byWorkers;
    }
    if (numJobs < 1)
        numJobs = 1;
    int chunkCount = (batches + WorkStealingRange::kBatchesPerChunk - 1) / WorkStealingRange::kBatchesPerChunk;
    if (chunkCount < 1)
        chunkCount = 1;

    data.batchSize = batchSize;
    data.numJobs = numJobs;
    data.totalIndices = count;
    data.chunkCount = chunkCount;
    data.batchesPerChunk = WorkStealingRange::kBatchesPerChunk;
    allocator.PadToCacheLine();
    allocator.AllocateInternal(reinterpret_cast<void**>(&data.cursors), -1, sizeof(uint32_t), size_t(numJobs) * RowLength(chunkCount), 4);
    allocator.PadToCacheLine();
    allocator.AllocateInternal(reinterpret_cast<void**>(&data.currentChunks), -1, sizeof(uint32_t), size_t(numJobs) * kWordsPerLine, 4);
    allocator.PadToCacheLine();
}

void InitializeWorkStealingRange(const WorkStealingAllocationData& data, WorkStealingRange& range)
{
    range = data;
    const int batches = BatchCount(range.totalIndices, range.batchSize);
    for (int chunk = 0; chunk < range.chunkCount; ++chunk)
    {
        const int left = batches - chunk * range.batchesPerChunk;
        const int inChunk = left < range.batchesPerChunk ? left : range.batchesPerChunk;
        const int share = inChunk / range.numJobs;
        for (int job = 0; job < range.numJobs; ++job)
        {
            const int begin = job * share;
            const int end = job + 1 < range.numJobs ? begin + share : inChunk;
            atomic_store(CursorWord(range, job, chunk), Pack(uint32_t(begin), uint32_t(end)));
        }
    }
    for (int job = 0; job < range.numJobs; ++job)
        range.currentChunks[size_t(job) * kWordsPerLine] = 0;
}

bool GetWorkStealingRange(const WorkStealingRange& range, int jobIndex, int& beginIndex, int& endIndex)
{
    uint32_t& currentChunk = range.currentChunks[size_t(jobIndex) * kWordsPerLine];
    for (;;)
    {
        const int chunk = int(currentChunk);
        volatile uint32_t* own = CursorWord(range, jobIndex, chunk);
        int claimed = -1;

        const uint32_t previous = atomic_fetch_add(own, 1u);
        if (NextOf(previous) < EndOf(previous))
        {
            claimed = int(NextOf(previous));
        }
        else
        {
            // Put the cursor back on its end so that repeated misses never
            // carry into the end half; no thief touches an empty word.
            atomic_store(own, Pack(EndOf(previous), EndOf(previous)));
            for (int step = 1; step < range.numJobs && claimed < 0; ++step)
            {
                const int victim = (jobIndex + step) % range.numJobs;
                volatile uint32_t* word = CursorWord(range, victim, chunk);
                uint32_t current = atomic_load(word);
                while (NextOf(current) < EndOf(current))
                {
                    const uint32_t next = NextOf(current);
                    const uint32_t end = EndOf(current);
                    const uint32_t middle = next + (end - next) / 2;
                    if (atomic_compare_exchange_strong(word, &current, Pack(next, middle)))
                    {
                        claimed = int(middle);
                        atomic_store(own, Pack(middle + 1, end));
                        break;
                    }
                }
            }
        }

        if (claimed >= 0)
        {
            const int64_t begin = (int64_t(claimed) + int64_t(chunk) * range.batchesPerChunk) * range.batchSize;
            const int64_t end = begin + range.batchSize;
            beginIndex = int(begin);
            endIndex = int(end < range.totalIndices ? end : range.totalIndices);
            return true;
        }
        if (chunk + 1 >= range.chunkCount)
        {
            beginIndex = 0;
            endIndex = 0;
            return false;
        }
        currentChunk = uint32_t(chunk + 1);
    }
}

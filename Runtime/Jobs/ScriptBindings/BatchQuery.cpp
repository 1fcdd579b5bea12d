#include "Runtime/Jobs/ScriptBindings/BatchQuery.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Profiler/Marker.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/BatchAllocator.h"

#include <string.h>

namespace
{
    const uint16_t kPhysicsCategory = 5;
    profiling::Marker gBatchQueryResultsJobMarker(kPhysicsCategory, "BatchQuery.ResultsJob", 0);
}

int64_t BatchQuery::ReserveResultSlots(const int32_t* maxHitsField, int commandCount, int commandStride, int32_t* offsets)
{
    const uint8_t* const first = reinterpret_cast<const uint8_t*>(maxHitsField);
    int64_t sum = 0;
    for (int i = 0; i < commandCount; ++i)
    {
        // Past the 32-bit range the offsets are never used: the
        // result array is refused first.
        offsets[i] = int32_t(sum);
        int32_t hits;
        memcpy(&hits, first + int64_t(i) * commandStride, sizeof(hits));
        sum += hits > 0 ? hits : 1;
    }
    return sum;
}

JobFence BatchQuery::ScheduleBatch(const JobScheduleParameters& parameters, const void* commands, int commandCount, void* results,
    int resultCount, int minCommandsPerJob, const int32_t* maxHitsField, int commandStride, BatchQueryJobFunction executeFunction)
{
    if (commandCount <= 0)
        return parameters.Dependency;
    const int batchSize = minCommandsPerJob > 0 ? minCommandsPerJob : 1;

    BatchAllocator plan;
    BatchQuery* batch = nullptr;
    int32_t* offsets = nullptr;
    plan.Allocate(batch, 1, 8);
    plan.Allocate(offsets, size_t(commandCount), 4);
    WorkStealingAllocationData data;
    AllocateWorkStealingRange(plan, commandCount, batchSize, data, -1);
    if (plan.Commit(kMemTempJobAlloc) == nullptr)
        return parameters.Dependency;
    batch->commands = commands;
    batch->results = results;
    batch->resultOffsets = offsets;

    if (int64_t(resultCount) < ReserveResultSlots(maxHitsField, commandCount, commandStride, offsets))
    {
        free_alloc_internal(batch, kMemTempJobAlloc);
        Scripting::RaiseInvalidOperationException("Result buffer too small, this will be possible once the API uses "
                                                  "NativeList");
        return parameters.Dependency;
    }
    InitializeWorkStealingRange(data, batch->ranges);

    JobFence fence;
    gBatchScheduler->ScheduleJobForEachInternal(
        fence, executeFunction, batch, batch->ranges.numJobs, &BatchCleanupJob, parameters.Dependency);
    return fence;
}

void BatchQuery::BatchCleanupJob(void* batchQuery)
{
    PROFILER_AUTO(gBatchQueryResultsJobMarker);
    free_alloc_internal(batchQuery, kMemTempJobAlloc);
}

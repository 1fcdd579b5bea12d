#pragma once
// Batch queries: an array of independent query commands (the physics casts)
// run as one parallel-for job writing into the caller's result array. Each
// command owns max(its maximum-hit count, 1) consecutive result slots,
// reserved before anything is scheduled.

#include "Runtime/Jobs/ScriptBindings/ScriptJobScheduling.h"
#include "Runtime/Jobs/WorkStealingRange.h"

#include <stdint.h>

// Called with the batch and a job index: takes the index's ranges of
// commands with GetWorkStealingRange until none is left.
typedef JobForEachFunc BatchQueryJobFunction;

struct BatchQuery
{
    WorkStealingRange ranges;
    const void* commands;
    void* results;
    int32_t* resultOffsets; // first result slot of each command

    // Raises the script's InvalidOperationException (nothing scheduled)
    // when the commands need more slots than resultCount; returns the
    // dependency unchanged for no commands. The caller keeps both arrays
    // alive until the fence completes.
    static JobFence ScheduleBatch(const JobScheduleParameters& parameters, const void* commands, int commandCount, void* results,
        int resultCount, int minCommandsPerJob, const int32_t* maxHitsField, int commandStride, BatchQueryJobFunction executeFunction);

    static void BatchCleanupJob(void* batchQuery);

    // The slot reservation alone: each command's first slot into offsets,
    // the total as the result; 64 bits, so large counts cannot wrap.
    static int64_t ReserveResultSlots(const int32_t* maxHitsField, int commandCount, int commandStride, int32_t* offsets);
};

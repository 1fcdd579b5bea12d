#pragma once
// Scheduling job structs from scripts: single jobs, parallel-for jobs (also
// with a length known only when they start, and over transforms), and
// combined job handles. Each scheduled job copies its job struct into one
// block that its clean-up frees. Main thread.

#include "Runtime/Jobs/JobSystem.h"

#include <stdint.h>

struct JobReflectionData;
struct TransformAccessArray;

// The script's parameters, in its layout.
struct JobScheduleParameters
{
    JobFence Dependency;
    int32_t ScheduleMode; // 1: on the job system; anything else: at once
    JobReflectionData* ReflectionData;
    void* JobDataPtr;
};

const int32_t kScheduleModeBatched = 1;

// The fence of the scheduled job; empty when it ran at once.
JobFence ScheduleManagedJob(const JobScheduleParameters& parameters);
// A length of 0 with nothing to free schedules nothing and gives the
// dependency back.
JobFence ScheduleManagedJobParallelFor(const JobScheduleParameters& parameters, int arrayLength, int innerloopBatchCount);
// The length is the 32-bit value 8 bytes into the list when the job starts.
JobFence ScheduleManagedJobParallelForDeferArraySize(
    const JobScheduleParameters& parameters, int innerloopBatchCount, void* listData, void* safety);
JobFence ScheduleManagedJobParallelForTransform(const JobScheduleParameters& parameters, TransformAccessArray* transformAccessArray);

JobFence CombineDependenciesInternal2(const JobFence& a, const JobFence& b);
JobFence CombineDependenciesInternal3(const JobFence& a, const JobFence& b, const JobFence& c);
JobFence CombineDependenciesInternalPtr(const JobFence* fences, int count);

// For every kind-12 offset of the job's record: the job struct's range
// (length, minimum, maximum) limited to [startIndex, startIndex + rangeSize).
void PatchBufferMinMaxRanges(void* managedJobData, void* jobStruct, int startIndex, int rangeSize);

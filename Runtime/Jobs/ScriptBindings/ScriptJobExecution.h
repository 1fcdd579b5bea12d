#pragma once
// Running script-scheduled jobs: one execution of a job struct through its
// compiled function or its script delegate, with the calling thread's
// active job index held, the thread index and deferred lists patched into
// a private copy, and the clean-up that frees the buffers the job struct
// asked to have freed. Compiled jobs leave through thrax_abort on an
// exception; the execution then ends as if the function had returned.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Jobs/WorkStealingRange.h"

#include <atomic>
#include <stdint.h>

struct JobReflectionData;

// One scheduled job: a single block under kMemTempBackgroundJobAlloc.
struct ManagedJobData
{
    std::atomic<int32_t> refcount; // transform jobs still to run
    JobReflectionData* reflection;
    // Per variant: the transform variant's extra block, the deferred list
    // and then the deferred range block; unused otherwise.
    void* additionalPtr;
    void* jobData; // the schedule-time copy of the job struct
    WorkStealingRange ranges;
    MemLabelId label;
};

// Shared-data executions: a caller's job struct and its record.
struct ExecuteJobData
{
    void* jobData;
    JobReflectionData* reflection;
};

// Bits of the active job index value besides the index.
const uint32_t kActiveJobScriptDelegateBit = 0x20000000;
const uint32_t kActiveJobCompiledBit = 0x40000000;

typedef void (*CompiledJobFunction)(void* jobData, void* additionalPtr, void* bufferRangePatchData, void* ranges, int jobIndex);

// The compiled function 0 when the job compiler is enabled, else null.
void* ChooseCompiledFunction(const JobReflectionData& reflection, int kind);
// One execution; index -1 for a single job.
void ExecuteJob(ManagedJobData& job, void* compiledFunction, int index);
// Frees the job struct's buffers marked for freeing, then the job's block.
void CleanupJobData(ManagedJobData& job);

// Marks the calling thread as running a script's call for its lifetime:
// a clean-up inside it leaves the exception it would raise for the call.
class ScopedScriptJobCaller
{
public:
    ScopedScriptJobCaller();
    ~ScopedScriptJobCaller();

    // Whether audio kernel memory was refused its release; cleared.
    bool TakeRefusedAudioRelease();

    ScopedScriptJobCaller(const ScopedScriptJobCaller&) = delete;
    ScopedScriptJobCaller& operator=(const ScopedScriptJobCaller&) = delete;

private:
    bool m_Previous;
};

// The job entry points.
void ForwardJobToManaged(void* job);
void ForwardJobForEachToManaged(void* job, unsigned index);
void ForwardJobForEachCleanup(void* job);

// Runs count job structs (1 to 3 call anything) as one execution of the
// execute kind, in place, on the calling thread, with the check value set
// to checkValue for its length.
void ExecuteJobWithSharedJobData(ExecuteJobData* entries, int count, int kind, void* argument1, void* argument2, int checkValue);

// The abort entry of compiled jobs: logs the exception's text and leaves
// the compiled call of the calling thread's job index.
extern "C" void thrax_abort(const char* exceptionName, const char* exceptionMessage);

bool GetIsExecutingJob();
bool GetJobCompilerEnabled();
void SetJobCompilerEnabled(bool enabled);

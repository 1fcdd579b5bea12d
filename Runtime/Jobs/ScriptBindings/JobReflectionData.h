#pragma once
// Job reflection data: one native record per job type a script registers,
// describing its job struct (size, the offsets the engine patches before and
// after each execution) and the delegates or compiled functions that run it.
// Building a record validates the job struct against the container-safety
// attributes. Records hold managed class handles, so the domain reload drops
// them all before classes are replaced; scripts build them again afterwards.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <atomic>
#include <stdint.h>

namespace profiling
{
    class Marker;
}

// The offset lists of a record; the kinds this system fills.
enum JobReflectionOffsetKind
{
    kJobOffsetDeferredListToArray = 7,
    kJobOffsetDeallocateBuffer = 9,
    kJobOffsetDeallocateAllocatorLabel = 10,
    kJobOffsetBufferMinMaxRange = 12,
    kJobOffsetClassTypeToNullOnSchedule = 18,
    kJobOffsetThreadIndex = 19,
    kJobOffsetKindCount = 20,
};

struct JobReflectionOffsetList
{
    uint32_t* offsets;
    uint32_t count;
};

// The three execute kinds: single and parallel-for jobs use kind 0.
const int kJobExecuteKindCount = 3;

typedef void* JobCompiledFunction;

struct JobReflectionData
{
    JobReflectionOffsetList offsetLists[kJobOffsetKindCount];
    profiling::Marker* compiledRunMarker;
    profiling::Marker* scriptRunMarker;
    profiling::Marker* cleanupMarker;
    char* name;
    uint64_t jobStructSize;
    bool isParallelFor;
    ScriptingGCHandle delegateHandles[kJobExecuteKindCount];
    ScriptingMethodPtr executeMethods[kJobExecuteKindCount];
    // Null until the compiler service supplies one; set at most once each.
    std::atomic<JobCompiledFunction> compiledFunctions[kJobExecuteKindCount];
    int64_t compilationIdBase;
    ScriptingClassPtr userJobClass;
    MonoDomain* domain;

    const JobReflectionOffsetList& Offsets(JobReflectionOffsetKind kind) const { return offsetLists[kind]; }
};

// Field and container flags of the validation.
enum JobFieldAccess
{
    kJobFieldWriteOnly = 1,
    kJobFieldReadOnly = 2,
};
enum JobContainerFlags
{
    kJobContainerAtomicWriteOnly = 1,
    kJobContainerMinMaxWriteRestriction = 2,
    kJobContainerReadOnly = 4,
};

// Null when the container field is acceptable, else a message format whose
// %s is the job's name.
const char* IsValidContainerType(int containerFlags, int accessFlags, bool disableParallelForRestriction, bool disableSafetyRestriction,
    bool isParallelFor);

// The job-struct offset of the first field of that name in the class or its
// nested value types, -1 when none.
int GetOffsetForFieldName(ScriptingClassPtr klass, int baseOffset, const char* fieldName);

// The record, or null with the formatted message in error. The delegates
// may be null. Main thread.
JobReflectionData* CreateJobReflectionData(ScriptingClassPtr wrapperJobClass, ScriptingClassPtr userJobClass, int jobType,
    const ScriptingObjectPtr delegates[kJobExecuteKindCount], core::string& error);

// The script call: type objects and delegates from the script; raises an
// InvalidOperationException with the message when the job struct is refused.
JobReflectionData* CreateJobReflectionData(ScriptingSystemTypeObjectPtr wrapperJobType, ScriptingSystemTypeObjectPtr userJobType, int jobType,
    ScriptingObjectPtr managedJobFunction0, ScriptingObjectPtr managedJobFunction1, ScriptingObjectPtr managedJobFunction2);

// Stores a compiled function for the record whose compilation ids include
// userData (status 32 only; unknown ids are ignored). Any thread.
void JobReflectionDataThraxCompileCallback(void* userData, int status, void* functionPointer);

// Whether the pointer is a record of the registry, under its read lock; the
// script side hands records back as plain pointers.
bool IsRegisteredJobReflectionData(const void* record);

// Frees every record and empties the registry; every record handed out
// before is invalid afterwards. Main thread.
void CleanupAllJobReflectionData();

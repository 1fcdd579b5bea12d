#include "Runtime/Jobs/ScriptBindings/JobsBindings.h"

#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobScheduling.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

namespace
{
    // Main-thread calls report their name into the script otherwise.
    bool IsJobsCallAllowedHere(const char* name)
    {
        if (g_ThreadAndSerializationSafeCheckBitField == kThreadSafeCheckMainThread)
            return true;
        ThreadAndSerializationSafeCheck::ReportError(name);
        return false;
    }

    // The parameters come from scripts: the record must be one the engine
    // made and still holds, and the job struct must exist.
    bool AreValidParameters(const JobScheduleParameters* parameters)
    {
        if (parameters == nullptr || !IsRegisteredJobReflectionData(parameters->ReflectionData))
        {
            Scripting::RaiseArgumentException("Invalid job reflection data.");
            return false;
        }
        if (parameters->JobDataPtr == nullptr && parameters->ReflectionData->jobStructSize != 0)
        {
            Scripting::RaiseArgumentNullException("JobDataPtr");
            return false;
        }
        return true;
    }

    void Schedule_Injected(JobScheduleParameters* parameters, JobFence* result)
    {
        if (!IsJobsCallAllowedHere("Schedule") || !AreValidParameters(parameters))
            return;
        JobFence fence;
        bool refused;
        {
            ScopedScriptJobCaller caller;
            fence = ScheduleManagedJob(*parameters);
            refused = caller.TakeRefusedAudioRelease();
        }
        *result = fence;
        if (refused)
            Scripting::RaiseInvalidOperationException("Invalid context for freeing audio kernel memory");
    }

    void ScheduleParallelFor_Injected(JobScheduleParameters* parameters, int arrayLength, int innerloopBatchCount, JobFence* result)
    {
        if (!IsJobsCallAllowedHere("ScheduleParallelFor") || !AreValidParameters(parameters))
            return;
        JobFence fence;
        bool refused;
        {
            ScopedScriptJobCaller caller;
            fence = ScheduleManagedJobParallelFor(*parameters, arrayLength < 0 ? 0 : arrayLength, innerloopBatchCount);
            refused = caller.TakeRefusedAudioRelease();
        }
        *result = fence;
        if (refused)
            Scripting::RaiseInvalidOperationException("Invalid context for freeing audio kernel memory");
    }

    void ScheduleParallelForDeferArraySize_Injected(
        JobScheduleParameters* parameters, int innerloopBatchCount, void* listData, void* safety, JobFence* result)
    {
        if (!IsJobsCallAllowedHere("ScheduleParallelForDeferArraySize") || !AreValidParameters(parameters))
            return;
        *result = ScheduleManagedJobParallelForDeferArraySize(*parameters, innerloopBatchCount, listData, safety);
    }

    void ScheduleParallelForTransform_Injected(JobScheduleParameters* parameters, TransformAccessArray* transforms, JobFence* result)
    {
        if (!IsJobsCallAllowedHere("ScheduleParallelForTransform") || !AreValidParameters(parameters))
            return;
        if (transforms == nullptr)
        {
            Scripting::RaiseArgumentNullException("transformAccessArray");
            return;
        }
        *result = ScheduleManagedJobParallelForTransform(*parameters, transforms);
    }

    // Any thread: jobs call it. The ranges come back from the script, so
    // the index is checked against them.
    bool GetWorkStealingRangeBinding(WorkStealingRange* ranges, int jobIndex, int* beginIndex, int* endIndex)
    {
        int begin = 0;
        int end = 0;
        const bool found = ranges != nullptr && ranges->cursors != nullptr && ranges->currentChunks != nullptr && jobIndex >= 0
                           && jobIndex < ranges->numJobs && GetWorkStealingRange(*ranges, jobIndex, begin, end);
        if (beginIndex != nullptr)
            *beginIndex = found ? begin : 0;
        if (endIndex != nullptr)
            *endIndex = found ? end : 0;
        return found;
    }

    void PatchBufferMinMaxRangesBinding(void* bufferRangePatchData, void* jobData, int startIndex, int rangeSize)
    {
        PatchBufferMinMaxRanges(bufferRangePatchData, jobData, startIndex, rangeSize);
    }

    void* CreateJobReflectionDataBinding(_MonoReflectionType* wrapperJobType, _MonoReflectionType* userJobType, int jobType,
        _MonoObject* managedJobFunction0, _MonoObject* managedJobFunction1, _MonoObject* managedJobFunction2)
    {
        if (!IsJobsCallAllowedHere("CreateJobReflectionData"))
            return nullptr;
        return CreateJobReflectionData(ScriptingSystemTypeObjectPtr(wrapperJobType), ScriptingSystemTypeObjectPtr(userJobType), jobType,
            ScriptingObjectPtr(managedJobFunction0), ScriptingObjectPtr(managedJobFunction1), ScriptingObjectPtr(managedJobFunction2));
    }

    bool get_IsExecutingJob()
    {
        return GetIsExecutingJob();
    }

    bool get_JobDebuggerEnabled()
    {
        IsJobsCallAllowedHere("get_JobDebuggerEnabled");
        return false;
    }

    void set_JobDebuggerEnabled(bool)
    {
        IsJobsCallAllowedHere("set_JobDebuggerEnabled");
    }

    bool get_JobCompilerEnabled()
    {
        if (!IsJobsCallAllowedHere("get_JobCompilerEnabled"))
            return false;
        return GetJobCompilerEnabled();
    }

    void set_JobCompilerEnabled(bool enabled)
    {
        if (IsJobsCallAllowedHere("set_JobCompilerEnabled"))
            SetJobCompilerEnabled(enabled);
    }

    void CombineDependenciesInternal2_Injected(const JobFence* a, const JobFence* b, JobFence* result)
    {
        if (IsJobsCallAllowedHere("CombineDependenciesInternal2"))
            *result = CombineDependenciesInternal2(*a, *b);
    }

    void CombineDependenciesInternal3_Injected(const JobFence* a, const JobFence* b, const JobFence* c, JobFence* result)
    {
        if (IsJobsCallAllowedHere("CombineDependenciesInternal3"))
            *result = CombineDependenciesInternal3(*a, *b, *c);
    }

    void CombineDependenciesInternalPtr_Injected(const JobFence* fences, int count, JobFence* result)
    {
        if (IsJobsCallAllowedHere("CombineDependenciesInternalPtr"))
            *result = CombineDependenciesInternalPtr(fences, count);
    }

    void ScheduleBatchedJobs()
    {
        if (IsJobsCallAllowedHere("ScheduleBatchedJobs") && gBatchScheduler != nullptr)
            gBatchScheduler->KickJobs();
    }

    void ScheduleBatchedJobsAndComplete(JobFence* fence)
    {
        if (!IsJobsCallAllowedHere("ScheduleBatchedJobsAndComplete"))
            return;
        if (gBatchScheduler != nullptr)
            gBatchScheduler->KickJobs();
        SyncFence(*fence);
    }

    bool ScheduleBatchedJobsAndIsCompleted(JobFence* fence)
    {
        if (!IsJobsCallAllowedHere("ScheduleBatchedJobsAndIsCompleted"))
            return false;
        if (gBatchScheduler != nullptr)
            gBatchScheduler->KickJobs();
        return IsFenceDone(*fence);
    }

    template <typename Function> void AddJobsInternalCall(const char* name, Function function)
    {
        scripting_add_internal_call(name, reinterpret_cast<const void*>(function));
    }
}

void ExportJobsBindingsNew()
{
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::Schedule_Injected", &Schedule_Injected);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::ScheduleParallelFor_Injected", &ScheduleParallelFor_Injected);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::"
        "ScheduleParallelForDeferArraySize_Injected",
        &ScheduleParallelForDeferArraySize_Injected);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::ScheduleParallelForTransform_"
        "Injected",
        &ScheduleParallelForTransform_Injected);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::GetWorkStealingRange", &GetWorkStealingRangeBinding);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::PatchBufferMinMaxRanges", &PatchBufferMinMaxRangesBinding);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::CreateJobReflectionData", &CreateJobReflectionDataBinding);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::get_IsExecutingJob", &get_IsExecutingJob);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::get_JobDebuggerEnabled", &get_JobDebuggerEnabled);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::set_JobDebuggerEnabled", &set_JobDebuggerEnabled);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::get_JobCompilerEnabled", &get_JobCompilerEnabled);
    AddJobsInternalCall("Ozmar.Jobs.LowLevel.Unsafe.JobsUtility::set_JobCompilerEnabled", &set_JobCompilerEnabled);
}

void ExportJobHandleBindingsNew()
{
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::ScheduleBatchedJobs", &ScheduleBatchedJobs);
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::ScheduleBatchedJobsAndComplete", &ScheduleBatchedJobsAndComplete);
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::ScheduleBatchedJobsAndIsCompleted", &ScheduleBatchedJobsAndIsCompleted);
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::CombineDependenciesInternal2_Injected", &CombineDependenciesInternal2_Injected);
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::CombineDependenciesInternal3_Injected", &CombineDependenciesInternal3_Injected);
    AddJobsInternalCall("Ozmar.Jobs.JobHandle::CombineDependenciesInternalPtr_Injected", &CombineDependenciesInternalPtr_Injected);
}

#include "Runtime/Scripting/GarbageCollector.h"

#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Profiler/Recorder.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingGC.h"
#include "Runtime/Scripting/ScriptingProfiler.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    profiling::Marker gCollectIncrementalMarker(1, "GarbageCollector.CollectIncremental", 0);

    // Measures the time collections have taken in the frame.
    profiling::Recorder* gGCRecorder = nullptr;

    void CreateGCRecorder(void*)
    {
        profiling::ProfilerManager* const manager = profiling::GetProfilerManagerPtr();
        if (manager == nullptr)
            return;
        gGCRecorder = manager->CreateRecorder(profiling::ScriptingProfiler::GetGCCollectMarker());
        if (gGCRecorder != nullptr)
            gGCRecorder->SetEnabled(true);
    }

    void DisposeGCRecorder(void*)
    {
        profiling::ProfilerManager* const manager = profiling::GetProfilerManagerPtr();
        if (manager != nullptr && gGCRecorder != nullptr)
            manager->DisposeRecorder(gGCRecorder);
        gGCRecorder = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_GCRecorderCallbacks(&CreateGCRecorder, &DisposeGCRecorder, 0);
}

void GarbageCollector::SetMode(int mode, ScriptingExceptionPtr* exception)
{
    switch (mode)
    {
        case Disabled:
            scripting_gc_disable();
            break;
        case Enabled:
            scripting_gc_enable();
            break;
        default:
            *exception = Scripting::CreateArgumentException("Invalid mode %d.", mode);
            break;
    }
}

GarbageCollector::Mode GarbageCollector::GetMode()
{
    return scripting_gc_is_disabled() ? Disabled : Enabled;
}

bool GarbageCollector::GetIncrementalEnabled()
{
    return scripting_gc_is_incremental();
}

void GarbageCollector::SetIncrementalTimeSliceNanoseconds(int64_t nanoseconds)
{
    scripting_gc_set_max_time_slice_ns(nanoseconds);
}

int64_t GarbageCollector::GetIncrementalTimeSliceNanoseconds()
{
    return scripting_gc_get_max_time_slice_ns();
}

bool GarbageCollector::CollectIncremental(int64_t nanoseconds)
{
    PROFILER_AUTO(gCollectIncrementalMarker);
    if (!scripting_gc_is_incremental())
        return false;
    const int64_t savedSlice = scripting_gc_get_max_time_slice_ns();
    int64_t budget = nanoseconds;
    bool workLeft = true;
    while (budget > 0)
    {
        const double start = GetTimeSinceStartup();
        scripting_gc_set_max_time_slice_ns(budget);
        if (scripting_gc_collect_a_little() == 0)
        {
            workLeft = false;
            break;
        }
        budget = int64_t(double(budget) - (GetTimeSinceStartup() - start) * 1000000000.0);
    }
    scripting_gc_set_max_time_slice_ns(savedSlice);
    return workLeft;
}

bool GarbageCollector::CollectIncrementalWrapper(int64_t nanoseconds, ScriptingExceptionPtr*)
{
    return CollectIncremental(nanoseconds);
}

bool GarbageCollector::CollectIncrementalForRemainingTimeSliceBudget()
{
    if (!scripting_gc_is_incremental())
        return false;
    if (gGCRecorder != nullptr)
        gGCRecorder->SetEnabled(false);
    const uint64_t spent = gGCRecorder != nullptr ? gGCRecorder->GetElapsedNanoseconds() : 0;
    const bool result = CollectIncremental(scripting_gc_get_max_time_slice_ns() - int64_t(spent));
    if (gGCRecorder != nullptr)
        gGCRecorder->SetEnabled(true);
    return result;
}

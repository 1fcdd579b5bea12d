#include "Runtime/Profiler/Profiler.h"

#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>

int g_CurrentGPUSection = 0;

namespace
{
    profiling::Marker gCollectGlobalStatsMarker(profiling::kInternal, "Profiler.CollectGlobalStats", 0);

    std::atomic<ProfilerMemoryRecordMode> gMemoryRecordMode(0);
    std::atomic<uint32_t> gFlowCounter(0);

    void InitializeProfilerAtRuntime(void*)
    {
        profiler_initialize();
    }

    void CleanupProfilerAtRuntime(void*)
    {
        profiler_cleanup();
    }

    // Early, so that later run-time initialisers find the manager, and torn
    // down after them.
    RegisterRuntimeInitializeAndCleanup gProfilerRuntimeInitialization(&InitializeProfilerAtRuntime, &CleanupProfilerAtRuntime, -10000);

    profiling::Profiler* Instance()
    {
        return profiling::Profiler::s_ProfilerInstance.load(std::memory_order_acquire);
    }

    void InvokeFlowCallbacks(uint8_t flowEventType, uint32_t flowId)
    {
        if (profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr())
            manager->InvokeFlowCallbacks(flowEventType, flowId);
    }
}

namespace profiling
{
    PROFILER_CALLS_PLUGIN_CALLBACKS void InvokeMarkerCallbacks(const Marker* marker, uint16_t eventType, uint16_t dataCount, const ProfilerMarkerData* data)
    {
        for (const MarkerCallbackRecord* record = marker->GetCallback(); record != nullptr; record = record->next.load(std::memory_order_acquire))
            record->callback(marker, eventType, dataCount, data, record->userData);
    }
}

profiling::Marker* profiler_create_marker(const char* name, uint16_t category, uint16_t flags)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return profiling::Marker::GetUninitializedMarker();
    return manager->GetOrCreateMarker(category, core::string_ref(name), flags);
}

bool profiler_is_available()
{
    return Instance() != nullptr;
}

bool profiler_is_enabled()
{
    return false;
}

void profiler_set_enabled(bool enabled)
{
    (void)enabled;
}

ProfilerMemoryRecordMode profiler_get_memory_record_mode()
{
    return gMemoryRecordMode.load(std::memory_order_relaxed);
}

void profiler_set_memory_record_mode(ProfilerMemoryRecordMode mode)
{
    gMemoryRecordMode.store(mode, std::memory_order_relaxed);
}

uint32_t profiler_flow_begin()
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr || !manager->HasFlowCallbacks())
        return 0;
    const uint32_t flowId = gFlowCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    manager->InvokeFlowCallbacks(profiling::kFlowEventBegin, flowId);
    return flowId;
}

void profiler_flow_next(uint32_t flowId)
{
    InvokeFlowCallbacks(profiling::kFlowEventNext, flowId);
}

void profiler_flow_end(uint32_t flowId)
{
    if (flowId != 0)
        InvokeFlowCallbacks(profiling::kFlowEventEnd, flowId);
}

uint64_t profiler_initialize_thread(const char* groupName, const char* threadName, profiling::ProfilerThreadFrameCallback frameCallback, void* userData)
{
    profiling::Profiler* profiler = Instance();
    return profiler != nullptr ? profiler->InitializeThread(groupName, threadName, frameCallback, userData) : 0;
}

void profiler_cleanup_thread()
{
    if (profiling::Profiler* profiler = Instance())
        profiler->CleanupThread();
}

uint64_t profiler_get_thread_id()
{
    profiling::Profiler* profiler = Instance();
    return profiler != nullptr ? profiler->GetCurrentThreadID() : 0;
}

void profiler_record_global_stats()
{
    // No profiler records yet, so none is ever active; the statistics are
    // gathered here once one does.
    if (!profiler_is_enabled())
        return;
    PROFILER_AUTO(gCollectGlobalStatsMarker);
}

void profiler_start_new_frame()
{
    if (profiling::Profiler* profiler = Instance())
        profiler->StartNewFrame();
    if (profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr())
        manager->StartNewFrame();
}

void profiler_start_new_frame_separate_thread(uint32_t frameIndex)
{
    if (profiling::Profiler* profiler = Instance())
        profiler->StartNewFrameSeparateThread(frameIndex);
}

void profiler_initialize()
{
    profiling::ProfilerManager::Initialize();
}

void profiler_cleanup()
{
    profiling::ProfilerManager::Cleanup();
}

#include "Runtime/Profiler/Profiler.h"

namespace
{
    int gMemoryRecordMode = 0;

    inline void InvokeCallbacks(const profiling::Marker* marker, uint16_t eventType, uint16_t count, const profiling::ProfilerMarkerData* data)
    {
        for (const profiling::MarkerCallbackRecord* record = marker->GetCallback(); record != nullptr; record = record->next)
            record->callback(marker, eventType, count, data, record->userData);
    }
}

void profiler_begin(const profiling::Marker* marker)
{
    InvokeCallbacks(marker, profiling::kProfilerMarkerEventBegin, 0, nullptr);
}

void profiler_end(const profiling::Marker* marker)
{
    InvokeCallbacks(marker, profiling::kProfilerMarkerEventEnd, 0, nullptr);
}

void profiler_emit(const profiling::Marker* marker, uint16_t eventType, int count, const profiling::ProfilerMarkerData* data)
{
    InvokeCallbacks(marker, eventType, uint16_t(count), data);
}

bool profiler_is_enabled()
{
    // No recording profiler exists in the player yet.
    return false;
}

int profiler_get_memory_record_mode()
{
    return gMemoryRecordMode;
}

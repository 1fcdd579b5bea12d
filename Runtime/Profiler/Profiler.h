#pragma once
// Profiler entry points. Each is cheap and has no effect while nothing
// listens: a sample only calls the callbacks registered on its marker.

#include "Runtime/Profiler/Marker.h"

// Open and close a sample of the marker on the calling thread.
void profiler_begin(const profiling::Marker* marker);
void profiler_end(const profiling::Marker* marker);

// A sample event that carries metadata values (eventType: 0 begin, 1 end, 2 single).
void profiler_emit(const profiling::Marker* marker, uint16_t eventType, int count, const profiling::ProfilerMarkerData* data);

// Attaches the calling thread's call stack to the open sample (no recording
// profiler exists to take it).
inline void profiler_add_callstack_to_sample() {}

// Whether a recording profiler is active.
bool profiler_is_enabled();

// Memory recording mode; allocations are sampled only in modes 2 and 3.
int profiler_get_memory_record_mode();

#pragma once
// The runtime's profiler and coverage hooks, each forwarded to the runtime
// entry of the same name. The optional entries answer null, false or
// nothing when the runtime lacks them.

#include "Runtime/Mono/MonoTypes.h"

void scripting_profiler_install(MonoProfiler* profiler, MonoLegacyProfileFunc shutdown);
void scripting_profiler_install_enter_leave(MonoLegacyProfileMethodFunc enter, MonoLegacyProfileMethodFunc leave);
void scripting_profiler_install_allocation(MonoLegacyProfileAllocFunc callback);
void scripting_profiler_install_thread(MonoLegacyProfileThreadFunc start, MonoLegacyProfileThreadFunc end);
void scripting_profiler_install_gc(MonoLegacyProfileGCFunc event, MonoLegacyProfileGCResizeFunc heapResize);
void scripting_profiler_set_events(int mask);
MonoProfilerHandle scripting_profiler_create();
bool scripting_profiler_enable_coverage();
void scripting_profiler_set_coverage_filter_callback(MonoProfilerHandle profiler, MonoProfilerCoverageFilterCallback filter);
bool scripting_profiler_get_coverage_data(MonoProfilerHandle profiler, MonoMethod* method, MonoProfilerCoverageCallback callback);
bool scripting_profiler_get_all_coverage_data(MonoProfilerHandle profiler, MonoProfilerCoverageCallback callback);
void scripting_profiler_reset_coverage(MonoMethod* method);
void scripting_profiler_reset_all_coverage();

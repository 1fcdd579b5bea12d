#include "Runtime/Scripting/ScriptingProfilerHooks.h"

#include "Runtime/Mono/MonoFunctions.h"

void scripting_profiler_install(MonoProfiler* profiler, MonoLegacyProfileFunc shutdown)
{
    mono_profiler_install(profiler, shutdown);
}

void scripting_profiler_install_enter_leave(MonoLegacyProfileMethodFunc enter, MonoLegacyProfileMethodFunc leave)
{
    mono_profiler_install_enter_leave(enter, leave);
}

void scripting_profiler_install_allocation(MonoLegacyProfileAllocFunc callback)
{
    mono_profiler_install_allocation(callback);
}

void scripting_profiler_install_thread(MonoLegacyProfileThreadFunc start, MonoLegacyProfileThreadFunc end)
{
    mono_profiler_install_thread(start, end);
}

void scripting_profiler_install_gc(MonoLegacyProfileGCFunc event, MonoLegacyProfileGCResizeFunc heapResize)
{
    mono_profiler_install_gc(event, heapResize);
}

void scripting_profiler_set_events(int mask)
{
    mono_profiler_set_events(mask);
}

MonoProfilerHandle scripting_profiler_create()
{
    return mono_profiler_create != nullptr ? mono_profiler_create(nullptr) : nullptr;
}

bool scripting_profiler_enable_coverage()
{
    return mono_profiler_enable_coverage != nullptr && mono_profiler_enable_coverage() != 0;
}

void scripting_profiler_set_coverage_filter_callback(MonoProfilerHandle profiler, MonoProfilerCoverageFilterCallback filter)
{
    if (mono_profiler_set_coverage_filter_callback != nullptr)
        mono_profiler_set_coverage_filter_callback(profiler, filter);
}

bool scripting_profiler_get_coverage_data(MonoProfilerHandle profiler, MonoMethod* method, MonoProfilerCoverageCallback callback)
{
    return mono_profiler_get_coverage_data != nullptr && mono_profiler_get_coverage_data(profiler, method, callback) != 0;
}

bool scripting_profiler_get_all_coverage_data(MonoProfilerHandle profiler, MonoProfilerCoverageCallback callback)
{
    return mono_profiler_get_all_coverage_data != nullptr && mono_profiler_get_all_coverage_data(profiler, callback) != 0;
}

void scripting_profiler_reset_coverage(MonoMethod* method)
{
    if (mono_profiler_reset_coverage != nullptr)
        mono_profiler_reset_coverage(method);
}

void scripting_profiler_reset_all_coverage()
{
    if (mono_profiler_reset_all_coverage != nullptr)
        mono_profiler_reset_all_coverage(nullptr);
}

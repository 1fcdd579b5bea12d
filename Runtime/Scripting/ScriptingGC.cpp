#include "Runtime/Scripting/ScriptingGC.h"

#include "Runtime/Mono/MonoFunctions.h"

void scripting_gc_collect(int generation)
{
    mono_gc_collect(generation);
}

void scripting_gc_collect_unsafe(int generation)
{
    mono_gc_collect(generation);
}

int scripting_gc_maxgeneration()
{
    return mono_gc_max_generation();
}

int scripting_gc_collect_a_little()
{
    return mono_gc_collect_a_little != nullptr ? mono_gc_collect_a_little() : 0;
}

int64_t scripting_gc_get_used_size()
{
    return mono_gc_get_used_size();
}

int64_t scripting_gc_get_heap_size()
{
    return mono_gc_get_heap_size();
}

void scripting_gc_disable()
{
    mono_ozmar_gc_disable();
}

void scripting_gc_enable()
{
    mono_ozmar_gc_enable();
}

bool scripting_gc_is_disabled()
{
    return mono_ozmar_gc_is_disabled() != 0;
}

bool scripting_gc_is_incremental()
{
    return mono_gc_is_incremental != nullptr && mono_gc_is_incremental() != 0;
}

void scripting_gc_set_max_time_slice_ns(int64_t nanoseconds)
{
    if (mono_gc_set_max_time_slice_ns != nullptr)
        mono_gc_set_max_time_slice_ns(nanoseconds);
}

int64_t scripting_gc_get_max_time_slice_ns()
{
    return mono_gc_get_max_time_slice_ns != nullptr ? mono_gc_get_max_time_slice_ns() : 0;
}

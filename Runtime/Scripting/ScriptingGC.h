#pragma once
// Thin calls into the managed runtime's collector. The incremental entry
// points are optional: without them the collector is not incremental and
// the queries answer false or 0.

#include <stdint.h>

void scripting_gc_collect(int generation);
void scripting_gc_collect_unsafe(int generation);
int scripting_gc_maxgeneration();
// One step of incremental work: nonzero while more remains.
int scripting_gc_collect_a_little();
int64_t scripting_gc_get_used_size();
int64_t scripting_gc_get_heap_size();
void scripting_gc_disable();
void scripting_gc_enable();
bool scripting_gc_is_disabled();
bool scripting_gc_is_incremental();
void scripting_gc_set_max_time_slice_ns(int64_t nanoseconds);
int64_t scripting_gc_get_max_time_slice_ns();

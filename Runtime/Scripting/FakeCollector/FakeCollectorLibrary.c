/* Test support only: a stand-in for the collector entry points the
 * write-barrier validation replaces, which Debian's collector partly lacks.
 * Blocks come from malloc. Built without sanitizers and unoptimised, so each
 * function's code is longer than the jump the validation writes over it;
 * with FAKE_COLLECTOR_SHORT_FREE, GC_free is a single return instruction. */
#include <stddef.h>
#include <stdlib.h>

#define FAKE_COLLECTOR_EXPORT __attribute__((visibility("default"), noinline))

static volatile long s_Calls;

FAKE_COLLECTOR_EXPORT void* GC_malloc_kind(size_t size, int kind)
{
    (void)kind;
    ++s_Calls;
    return size != 0 ? malloc(size) : NULL;
}

FAKE_COLLECTOR_EXPORT void* GC_malloc(size_t size)
{
    ++s_Calls;
    return GC_malloc_kind(size, 1);
}

FAKE_COLLECTOR_EXPORT void* GC_malloc_atomic(size_t size)
{
    ++s_Calls;
    return GC_malloc_kind(size, 0);
}

FAKE_COLLECTOR_EXPORT void* GC_malloc_uncollectable(size_t size)
{
    ++s_Calls;
    return GC_malloc_kind(size, 2);
}

FAKE_COLLECTOR_EXPORT void* GC_gcj_malloc(size_t size, void* descriptor)
{
    ++s_Calls;
    void** block = (void**)GC_malloc_kind(size, 3);
    if (block != NULL)
        block[0] = descriptor;
    return block;
}

#ifdef FAKE_COLLECTOR_SHORT_FREE
__asm__(".text\n.globl GC_free\n.type GC_free, @function\nGC_free:\n    ret\n.size GC_free, 1\n");
#else
FAKE_COLLECTOR_EXPORT void GC_free(void* address)
{
    ++s_Calls;
    free(address);
}
#endif

FAKE_COLLECTOR_EXPORT void GC_dirty_inner(const void* address)
{
    (void)address;
    ++s_Calls;
}

/* The runtime's barrier store: the reference, then the dirty mark. */
FAKE_COLLECTOR_EXPORT void fake_collector_store(void** slot, void* value)
{
    *slot = value;
    GC_dirty_inner(slot);
}

FAKE_COLLECTOR_EXPORT long fake_collector_calls(void)
{
    return s_Calls;
}

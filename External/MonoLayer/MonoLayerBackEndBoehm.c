/* The pieces of the layer that depend on Debian's Boehm back end, the one
 * the player ships: it does not move objects, and it has a collector switch. */
#include "MonoLayer.h"

/* Boehm's own switch; it nests, disabled while more disables than enables. */
void GC_disable(void);
void GC_enable(void);

const char* MonoLayerRuntimeLibraryName(void)
{
    return "libmonoboehm-2.0.so.1";
}

void MonoLayerPauseCollector(void)
{
    GC_disable();
}

void MonoLayerResumeCollector(void)
{
    GC_enable();
}

/* The pieces of the layer that depend on Debian's SGen back end. This build
 * is for tests only: SGen moves objects, so it shows native code that keeps a
 * managed address where the collector cannot see it.
 *
 * SGen exports no collector switch, so pausing only keeps the layer's count
 * (mono_ozmar_gc_is_disabled still answers) and collections go on running.
 * The liveness walk, which relies on the pause, may then see objects move
 * while it runs; nothing run over this build walks liveness. */
#include "MonoLayer.h"

const char* MonoLayerRuntimeLibraryName(void)
{
    return "libmonosgen-2.0.so.1";
}

void MonoLayerPauseCollector(void)
{
}

void MonoLayerResumeCollector(void)
{
}

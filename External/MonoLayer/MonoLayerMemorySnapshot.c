/* Managed heap snapshots. Boehm's heap sections are not described by the
 * runtime's public interface, so a snapshot describes an empty heap. */
#include "MonoLayer.h"

#include <stdint.h>
#include <stdlib.h>

typedef struct MonoLayerMemorySnapshot
{
    uint32_t heapSectionCount;
    void* heapSections;
    uint32_t handleCount;
    void* handles;
    uint32_t typeCount;
    void* types;
} MonoLayerMemorySnapshot;

MONO_LAYER_EXPORT void* mono_ozmar_capture_memory_snapshot(void)
{
    return calloc(1, sizeof(MonoLayerMemorySnapshot));
}

MONO_LAYER_EXPORT void mono_ozmar_free_captured_memory_snapshot(void* snapshot)
{
    free(snapshot);
}

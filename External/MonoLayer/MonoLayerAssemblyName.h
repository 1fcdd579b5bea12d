#ifndef OZMAR_MONO_LAYER_ASSEMBLY_NAME_H
#define OZMAR_MONO_LAYER_ASSEMBLY_NAME_H
/* The record mono_assembly_name_parse fills: storage the caller provides,
 * laid out as the runtime's own assembly-name record, so that the runtime's
 * assembly-name functions (mono_assembly_loaded, the accessors,
 * mono_assembly_name_free for the texts it owns) take it unchanged. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MonoLayerAssemblyNameRecord
{
    uint64_t words[10];
} MonoLayerAssemblyNameRecord;

#ifdef __cplusplus
}
#endif

#endif

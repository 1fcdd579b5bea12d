#ifndef OZMAR_MONO_LAYER_STATIC_DATA_H
#define OZMAR_MONO_LAYER_STATIC_DATA_H
/* The vtables the runtime has created and not yet unloaded. */

#include <mono/metadata/object.h>

#include <stddef.h>

/* A copy of the list (freed with free), its length in *count; null when
 * memory ran out. */
MonoVTable** MonoLayerCopyLoadedVTables(size_t* count);

/* Exported by the runtime, not declared in its headers: the vtable's static
 * field storage, null for a class without static fields. */
void* mono_vtable_get_static_field_data(MonoVTable* vtable);

#endif

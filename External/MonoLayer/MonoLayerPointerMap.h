#ifndef OZMAR_MONO_LAYER_POINTER_MAP_H
#define OZMAR_MONO_LAYER_POINTER_MAP_H
/* A map from runtime records (classes, methods, objects) to one pointer each:
 * open addressing, writes under the map's lock, reads without one. A grown
 * table replaces the old one by one release store; old tables stay readable
 * until the map is released, so a reader still walking one sees consistent
 * (if older) answers. A null value reads as "absent". */

#include <pthread.h>
#include <stddef.h>

typedef struct MonoLayerPointerTable MonoLayerPointerTable;

typedef struct MonoLayerPointerMap
{
    pthread_mutex_t lock;
    MonoLayerPointerTable* table;
} MonoLayerPointerMap;

#define MONO_LAYER_POINTER_MAP_INITIALIZER { PTHREAD_MUTEX_INITIALIZER, NULL }

/* The value of the key, null when it has none (or the key is null). */
void* MonoLayerPointerMapGet(MonoLayerPointerMap* map, const void* key);

/* Sets the key's value; a null value clears it. False when the key is null
 * or memory ran out. */
int MonoLayerPointerMapSet(MonoLayerPointerMap* map, const void* key, void* value);

/* Frees every table; the map is empty afterwards. No reader may be inside. */
void MonoLayerPointerMapRelease(MonoLayerPointerMap* map);

#endif

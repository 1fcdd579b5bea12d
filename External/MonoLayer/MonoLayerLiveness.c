/* Which managed objects are reachable from given roots and from static
 * fields, reported in batches when their class derives from a filter class.
 * The walk follows typed references only: reference fields, value-type
 * fields inline, and the elements of arrays. The world is "stopped" by
 * disabling the collector: Boehm does not move objects, so no address
 * changes during the walk, but other managed threads keep running, and a
 * reference they move between fields while the walk runs can be missed.
 * (The SGen test build cannot pause its collector; see its back-end file.) */
#include "MonoLayer.h"
#include "MonoLayerPointerMap.h"
#include "MonoLayerStaticData.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef void (*MonoLayerLivenessObjects)(MonoObject** objects, int count, void* userData);
typedef void (*MonoLayerLivenessWorld)(void);

void mono_ozmar_gc_disable(void);
void mono_ozmar_gc_enable(void);

enum
{
    kFieldAttributeStatic = 0x10,
    kFieldAttributeLiteral = 0x40,
    kFieldAttributeHasRva = 0x100,
    kBatchMinimum = 64,
    kBatchMaximum = 4096,
};

/* Field offsets of value types count the object header they would have when
 * boxed. */
static const size_t kObjectHeaderSize = 2 * sizeof(void*);

typedef struct MonoLayerLiveness
{
    MonoClass* filter;
    MonoLayerLivenessObjects callback;
    void* userData;
    MonoLayerPointerMap visited;
    MonoObject** pending;
    size_t pendingCount;
    size_t pendingCapacity;
    MonoObject** batch;
    size_t batchCount;
    size_t batchCapacity;
    int stoppedTheWorld;
} MonoLayerLiveness;

static void MonoLayerFlushBatch(MonoLayerLiveness* state)
{
    if (state->batchCount == 0)
        return;
    if (state->callback != NULL)
        state->callback(state->batch, (int)state->batchCount, state->userData);
    state->batchCount = 0;
}

static void MonoLayerVisit(MonoLayerLiveness* state, MonoObject* object)
{
    if (object == NULL || MonoLayerPointerMapGet(&state->visited, object) != NULL)
        return;
    if (!MonoLayerPointerMapSet(&state->visited, object, MONO_LAYER_ANSWER_YES))
        return;
    MonoClass* klass = mono_object_get_class(object);
    if (state->filter == NULL || mono_class_is_subclass_of(klass, state->filter, 0))
    {
        if (state->batchCount == state->batchCapacity)
            MonoLayerFlushBatch(state);
        state->batch[state->batchCount++] = object;
    }
    if (state->pendingCount == state->pendingCapacity)
    {
        size_t capacity = state->pendingCapacity != 0 ? state->pendingCapacity * 2 : 256;
        MonoObject** grown = realloc(state->pending, capacity * sizeof(MonoObject*));
        if (grown == NULL)
            return;
        state->pending = grown;
        state->pendingCapacity = capacity;
    }
    state->pending[state->pendingCount++] = object;
}

static void MonoLayerScanInline(MonoLayerLiveness* state, MonoClass* valueClass, char* data);

/* The value of a field of the given type that lies at the address: a
 * reference is followed, a value type other than an enum is walked in place. */
static void MonoLayerScanValue(MonoLayerLiveness* state, MonoType* type, char* address)
{
    if (type == NULL || mono_type_is_byref(type))
        return;
    if (MonoLayerTypeIsReference(type))
    {
        MonoObject* referenced;
        memcpy(&referenced, address, sizeof(referenced));
        MonoLayerVisit(state, referenced);
        return;
    }
    int kind = mono_type_get_type(type);
    if (kind != MONO_TYPE_VALUETYPE && kind != MONO_TYPE_GENERICINST)
        return;
    MonoClass* klass = mono_class_from_mono_type(type);
    if (klass != NULL && mono_class_is_valuetype(klass) && !mono_class_is_enum(klass))
        MonoLayerScanInline(state, klass, address);
}

/* The instance fields declared by one class, relative to a base address. */
static void MonoLayerScanFields(MonoLayerLiveness* state, MonoClass* klass, char* base)
{
    void* iterator = NULL;
    for (MonoClassField* field; (field = mono_class_get_fields(klass, &iterator)) != NULL;)
    {
        if ((mono_field_get_flags(field) & kFieldAttributeStatic) != 0)
            continue;
        MonoLayerScanValue(state, mono_field_get_type(field), base + mono_field_get_offset(field));
    }
}

static void MonoLayerScanInline(MonoLayerLiveness* state, MonoClass* valueClass, char* data)
{
    MonoLayerScanFields(state, valueClass, data - kObjectHeaderSize);
}

static void MonoLayerScanObject(MonoLayerLiveness* state, MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    if (klass == mono_get_string_class())
        return;
    if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* elementClass = mono_class_get_element_class(klass);
        MonoType* elementType = mono_class_get_type(elementClass);
        MonoArray* array = (MonoArray*)object;
        uintptr_t length = mono_array_length(array);
        int elementSize = mono_class_array_element_size(elementClass);
        for (uintptr_t index = 0; index < length; ++index)
            MonoLayerScanValue(state, elementType, mono_array_addr_with_size(array, elementSize, index));
        return;
    }
    for (MonoClass* level = klass; level != NULL; level = mono_class_get_parent(level))
        MonoLayerScanFields(state, level, (char*)object);
}

static void MonoLayerDrain(MonoLayerLiveness* state)
{
    while (state->pendingCount > 0)
        MonoLayerScanObject(state, state->pending[--state->pendingCount]);
}

MONO_LAYER_EXPORT void mono_ozmar_liveness_stop_gc_world(void)
{
    mono_ozmar_gc_disable();
}

MONO_LAYER_EXPORT void mono_ozmar_liveness_start_gc_world(void)
{
    mono_ozmar_gc_enable();
}

/* The world-started and world-stopped notices are for a runtime that must
 * let the world run during the walk; this one never does, so it never
 * calls them. */
MONO_LAYER_EXPORT void* mono_ozmar_liveness_calculation_begin(MonoClass* filter, int maxCount, MonoLayerLivenessObjects callback, void* userData, MonoLayerLivenessWorld onWorldStarted, MonoLayerLivenessWorld onWorldStopped)
{
    (void)onWorldStarted;
    (void)onWorldStopped;
    MonoLayerLiveness* state = calloc(1, sizeof(MonoLayerLiveness));
    if (state == NULL)
        return NULL;
    size_t batchCapacity = maxCount < kBatchMinimum ? kBatchMinimum : maxCount > kBatchMaximum ? kBatchMaximum : (size_t)maxCount;
    state->batch = malloc(batchCapacity * sizeof(MonoObject*));
    if (state->batch == NULL)
    {
        free(state);
        return NULL;
    }
    MonoLayerPointerMap emptyMap = MONO_LAYER_POINTER_MAP_INITIALIZER;
    state->visited = emptyMap;
    state->batchCapacity = batchCapacity;
    state->filter = filter;
    state->callback = callback;
    state->userData = userData;
    mono_ozmar_liveness_stop_gc_world();
    state->stoppedTheWorld = 1;
    return state;
}

MONO_LAYER_EXPORT void mono_ozmar_liveness_calculation_from_root(MonoObject* root, void* state)
{
    if (state == NULL)
        return;
    MonoLayerVisit(state, root);
    MonoLayerDrain(state);
}

/* Static fields of every loaded class, read from the vtables' static data;
 * literals have no storage, RVA fields hold only data and thread statics
 * live elsewhere (offset -1). */
MONO_LAYER_EXPORT void mono_ozmar_liveness_calculation_from_statics(void* state)
{
    if (state == NULL)
        return;
    size_t count = 0;
    MonoVTable** vtables = MonoLayerCopyLoadedVTables(&count);
    for (size_t index = 0; index < count; ++index)
    {
        char* data = mono_vtable_get_static_field_data(vtables[index]);
        if (data == NULL)
            continue;
        void* iterator = NULL;
        MonoClass* klass = mono_vtable_class(vtables[index]);
        for (MonoClassField* field; (field = mono_class_get_fields(klass, &iterator)) != NULL;)
        {
            uint32_t flags = mono_field_get_flags(field);
            if ((flags & kFieldAttributeStatic) == 0 || (flags & (kFieldAttributeLiteral | kFieldAttributeHasRva)) != 0)
                continue;
            int offset = (int)mono_field_get_offset(field);
            if (offset < 0)
                continue;
            MonoLayerScanValue(state, mono_field_get_type(field), data + offset);
            MonoLayerDrain(state);
        }
    }
    free(vtables);
}

/* Hands over the objects found since the last batch. */
MONO_LAYER_EXPORT void mono_ozmar_liveness_finalize(void* state)
{
    if (state != NULL)
        MonoLayerFlushBatch(state);
}

MONO_LAYER_EXPORT void mono_ozmar_liveness_free_struct(void* opaque)
{
    MonoLayerLiveness* state = opaque;
    if (state == NULL)
        return;
    MonoLayerPointerMapRelease(&state->visited);
    free(state->pending);
    free(state->batch);
    free(state);
}

MONO_LAYER_EXPORT void mono_ozmar_liveness_calculation_end(void* opaque)
{
    MonoLayerLiveness* state = opaque;
    if (state == NULL)
        return;
    mono_ozmar_liveness_finalize(state);
    if (state->stoppedTheWorld)
        mono_ozmar_liveness_start_gc_world();
    mono_ozmar_liveness_free_struct(state);
}

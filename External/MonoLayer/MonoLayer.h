#ifndef OZMAR_MONO_LAYER_H
#define OZMAR_MONO_LAYER_H
/* Shared by the layer's sources: the export mark and the few helpers more
 * than one source uses. The layer is built with hidden visibility; only the
 * entry points it implements are marked, and the version script keeps the
 * exports to the names of the entry-point table. */

#include <mono/metadata/object.h>

#define MONO_LAYER_EXPORT __attribute__((visibility("default")))

/* Cached yes/no answers in a pointer map: absent, no, yes. */
#define MONO_LAYER_ANSWER_NO ((void*)1)
#define MONO_LAYER_ANSWER_YES ((void*)2)

/* The value of the named property of a managed object, found on its class or
 * a base class; null when there is no such property, or it threw (the
 * exception then in *exception when that is given). */
MonoObject* MonoLayerGetProperty(MonoObject* target, const char* propertyName, MonoObject** exception);

/* A type whose values are references to managed objects (strings, classes,
 * arrays, constructed generic classes). */
mono_bool MonoLayerTypeIsReference(MonoType* type);

/* The runtime library's own function of the name, for a name the layer
 * takes over (`own` is the layer's); null when it cannot be found. */
void* MonoLayerStockFunction(const char* name, void* own);

/* The file name of the runtime library the layer is built over (it is the
 * layer's dependency, so it is loaded whenever the layer is). */
const char* MonoLayerRuntimeLibraryName(void);

/* The back end's own collector switch, which nests: no collection runs while
 * more pauses than resumes were made. A back end without one leaves both
 * empty (see its file). */
void MonoLayerPauseCollector(void);
void MonoLayerResumeCollector(void);

#endif

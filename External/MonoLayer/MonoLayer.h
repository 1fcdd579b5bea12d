#ifndef OZMAR_MONO_LAYER_H
#define OZMAR_MONO_LAYER_H
/* Shared by the layer's sources: the export mark. The layer is built with
 * hidden visibility; only the entry points it implements are marked, and the
 * version script keeps the exports to the names of the entry-point table. */

#define MONO_LAYER_EXPORT __attribute__((visibility("default")))

#endif

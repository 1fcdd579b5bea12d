/* Generic definitions and their instances, answered from the metadata's
 * generic-parameter table: a type or method definition is generic when the
 * table lists parameters it owns. No managed code runs, so any thread may
 * ask. */
#include "MonoLayer.h"
#include "MonoLayerPointerMap.h"

#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/row-indexes.h>

#include <stdint.h>

/* Exported by the runtime, not declared in its headers: non-null exactly
 * for a method that declares type parameters of its own and is not given
 * arguments for them. */
void* mono_method_get_generic_container(MonoMethod* method);

enum
{
    kTokenTableTypeDef = 0x02,
    kTokenTableMethodDef = 0x06,
};

/* The owner column is a coded index: the row number shifted past one tag
 * bit that tells a type (0) from a method (1). The table is sorted by it. */
static mono_bool MonoLayerOwnsGenericParameters(MonoImage* image, uint32_t token, uint32_t ownerTag)
{
    if (image == NULL || (token & 0x00FFFFFF) == 0)
        return 0;
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
    int rows = table != NULL ? mono_table_info_get_rows(table) : 0;
    uint32_t owner = ((token & 0x00FFFFFF) << MONO_TYPEORMETHOD_BITS) | ownerTag;
    int low = 0;
    int high = rows;
    while (low < high)
    {
        int middle = low + (high - low) / 2;
        if (mono_metadata_decode_row_col(table, middle, MONO_GENERICPARAM_OWNER) < owner)
            low = middle + 1;
        else
            high = middle;
    }
    return low < rows && mono_metadata_decode_row_col(table, low, MONO_GENERICPARAM_OWNER) == owner;
}

static MonoLayerPointerMap s_GenericClasses = MONO_LAYER_POINTER_MAP_INITIALIZER;
static MonoLayerPointerMap s_GenericMethods = MONO_LAYER_POINTER_MAP_INITIALIZER;

static mono_bool MonoLayerCachedAnswer(MonoLayerPointerMap* map, const void* key, mono_bool (*compute)(const void*))
{
    void* cached = MonoLayerPointerMapGet(map, key);
    if (cached != NULL)
        return cached == MONO_LAYER_ANSWER_YES;
    mono_bool answer = compute(key);
    MonoLayerPointerMapSet(map, key, answer ? MONO_LAYER_ANSWER_YES : MONO_LAYER_ANSWER_NO);
    return answer;
}

/* A class made from a generic definition with type arguments. */
MONO_LAYER_EXPORT mono_bool mono_class_is_inflated(MonoClass* klass)
{
    return klass != NULL && mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

static mono_bool MonoLayerComputeClassIsGeneric(const void* key)
{
    MonoClass* klass = (MonoClass*)key;
    int kind = mono_type_get_type(mono_class_get_type(klass));
    if (kind != MONO_TYPE_CLASS && kind != MONO_TYPE_VALUETYPE)
        return 0;
    uint32_t token = mono_class_get_type_token(klass);
    return (token >> 24) == kTokenTableTypeDef && MonoLayerOwnsGenericParameters(mono_class_get_image(klass), token, MONO_TYPEORMETHOD_TYPE);
}

/* A generic type definition (nested types of one included): type
 * parameters without arguments. */
MONO_LAYER_EXPORT mono_bool mono_class_is_generic(MonoClass* klass)
{
    return klass != NULL && MonoLayerCachedAnswer(&s_GenericClasses, klass, MonoLayerComputeClassIsGeneric);
}

/* A generic method definition: its own type parameters have no arguments
 * (whether its class has them does not matter). */
MONO_LAYER_EXPORT mono_bool ozmar_mono_method_is_generic(MonoMethod* method)
{
    return method != NULL && mono_method_get_generic_container(method) != NULL;
}

static mono_bool MonoLayerComputeMethodIsInflated(const void* key)
{
    MonoMethod* method = (MonoMethod*)key;
    if (mono_method_get_generic_container(method) != NULL)
        return 0;
    uint32_t token = mono_method_get_token(method);
    MonoClass* klass = mono_method_get_class(method);
    return (token >> 24) == kTokenTableMethodDef && klass != NULL
        && MonoLayerOwnsGenericParameters(mono_class_get_image(klass), token, MONO_TYPEORMETHOD_METHOD);
}

/* A generic method given arguments for its own type parameters. */
MONO_LAYER_EXPORT mono_bool ozmar_mono_method_is_inflated(MonoMethod* method)
{
    return method != NULL && MonoLayerCachedAnswer(&s_GenericMethods, method, MonoLayerComputeMethodIsInflated);
}

__attribute__((destructor)) static void MonoLayerReleaseGenericAnswers(void)
{
    MonoLayerPointerMapRelease(&s_GenericClasses);
    MonoLayerPointerMapRelease(&s_GenericMethods);
}

/* Classes, methods, strings, arrays and custom attributes. */
#include "MonoLayer.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <stdint.h>

/* Type attribute bits of the metadata tables. */
enum
{
    kTypeAttributeInterface = 0x20,
    kTypeAttributeAbstract = 0x80,
};

MONO_LAYER_EXPORT MonoClass* mono_ozmar_class_get(MonoImage* image, uint32_t typeToken)
{
    return mono_class_get(image, typeToken);
}

MONO_LAYER_EXPORT mono_bool mono_ozmar_class_is_interface(MonoClass* klass)
{
    return (mono_class_get_flags(klass) & kTypeAttributeInterface) != 0;
}

MONO_LAYER_EXPORT mono_bool mono_ozmar_class_is_abstract(MonoClass* klass)
{
    return (mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0;
}

MONO_LAYER_EXPORT MonoString* mono_ozmar_string_empty_wrapper(void)
{
    return mono_string_empty(mono_domain_get());
}

static MonoArray* MonoLayerArrayNew(MonoDomain* domain, MonoClass* elementClass, uint32_t rank, const uint64_t* sizes)
{
    uintptr_t lengths[3];
    for (uint32_t dimension = 0; dimension < rank; ++dimension)
    {
        if (sizes[dimension] > UINTPTR_MAX)
            return NULL;
        lengths[dimension] = (uintptr_t)sizes[dimension];
    }
    MonoClass* arrayClass = mono_array_class_get(elementClass, rank);
    if (arrayClass == NULL)
        return NULL;
    return mono_array_new_full(domain, arrayClass, lengths, NULL);
}

MONO_LAYER_EXPORT MonoArray* mono_ozmar_array_new_2d(MonoDomain* domain, MonoClass* elementClass, uint64_t size0, uint64_t size1)
{
    const uint64_t sizes[2] = {size0, size1};
    return MonoLayerArrayNew(domain, elementClass, 2, sizes);
}

MONO_LAYER_EXPORT MonoArray* mono_ozmar_array_new_3d(MonoDomain* domain, MonoClass* elementClass, uint64_t size0, uint64_t size1, uint64_t size2)
{
    const uint64_t sizes[3] = {size0, size1, size2};
    return MonoLayerArrayNew(domain, elementClass, 3, sizes);
}

/* The attribute objects one by one; *iterator holds the index of the next. */
MONO_LAYER_EXPORT MonoObject* mono_custom_attrs_get_attrs(MonoCustomAttrInfo* info, void** iterator)
{
    if (info == NULL || iterator == NULL)
        return NULL;
    MonoArray* attributes = mono_custom_attrs_construct(info);
    if (attributes == NULL)
        return NULL;
    uintptr_t index = (uintptr_t)*iterator;
    if (index >= mono_array_length(attributes))
        return NULL;
    *iterator = (void*)(index + 1);
    return mono_array_get(attributes, MonoObject*, index);
}

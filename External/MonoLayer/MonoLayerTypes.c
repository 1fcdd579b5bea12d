/* Type names, parameter attributes and blittability. */
#include "MonoLayer.h"
#include "MonoLayerPointerMap.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/reflection.h>

#include <stdint.h>
#include <string.h>

/* The runtime's name formats. */
enum
{
    kTypeNameFormatReflection = 1,
    kTypeNameFormatFullName = 2,
    kTypeNameFormatAssemblyQualified = 3,
};

/* The reflection formats are what the managed type object says of itself;
 * the IL format, and any type the managed side has no such name for (a
 * generic parameter has no full name), come from the runtime's own
 * mono_type_get_name. The text is freed with mono_free. */
MONO_LAYER_EXPORT char* mono_type_get_name_full(MonoType* type, int format)
{
    if (type == NULL)
        return NULL;
    MonoDomain* domain = mono_domain_get();
    if (domain != NULL && format >= kTypeNameFormatReflection && format <= kTypeNameFormatAssemblyQualified)
    {
        MonoObject* typeObject = (MonoObject*)mono_type_get_object(domain, type);
        MonoObject* exception = NULL;
        MonoString* name = NULL;
        if (format == kTypeNameFormatReflection)
            name = mono_object_to_string(typeObject, &exception);
        else
            name = (MonoString*)MonoLayerGetProperty(typeObject, format == kTypeNameFormatFullName ? "FullName" : "AssemblyQualifiedName", &exception);
        if (name != NULL && exception == NULL)
            return mono_string_to_utf8(name);
    }
    return mono_type_get_name(type);
}

/* The 16-bit word after the type's data pointer: a parameter's attributes or
 * a field's flags. The runtime has no accessor for it; the offset is checked
 * against mono_signature_param_is_out when the layer is built. */
MONO_LAYER_EXPORT uint32_t mono_type_get_attrs(MonoType* type)
{
    if (type == NULL)
        return 0;
    uint16_t attributes;
    memcpy(&attributes, (const char*)type + sizeof(void*), sizeof(attributes));
    return attributes;
}

/* Type layout bits of the metadata tables. */
enum
{
    kTypeAttributeLayoutMask = 0x18,
    kTypeAttributeAutoLayout = 0x00,
    kFieldAttributeStatic = 0x10,
    /* Deeper nesting than this is treated as not blittable. */
    kBlittableMaxDepth = 64,
};

static MonoLayerPointerMap s_Blittable = MONO_LAYER_POINTER_MAP_INITIALIZER;

static mono_bool MonoLayerIsBlittable(MonoClass* klass, int depth);

mono_bool MonoLayerTypeIsReference(MonoType* type)
{
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_STRING:
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
        return 1;
    case MONO_TYPE_GENERICINST:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        return klass != NULL && !mono_class_is_valuetype(klass);
    }
    default:
        return 0;
    }
}

/* A field the runtime can hand to native code as it lies in memory. */
static mono_bool MonoLayerFieldIsBlittable(MonoClassField* field, int depth)
{
    MonoType* type = mono_field_get_type(field);
    if (type == NULL || mono_type_is_byref(type) || MonoLayerTypeIsReference(type))
        return 0;
    int kind = mono_type_get_type(type);
    if (kind == MONO_TYPE_VAR || kind == MONO_TYPE_MVAR)
        return 0;
    MonoClass* fieldClass = mono_class_from_mono_type(type);
    return fieldClass != NULL && mono_class_is_valuetype(fieldClass) && MonoLayerIsBlittable(fieldClass, depth + 1);
}

/* Fields declared by the class itself (the runtime lists inherited ones with
 * the base class). */
static mono_bool MonoLayerOwnFieldsAreBlittable(MonoClass* klass, int depth)
{
    void* iterator = NULL;
    for (MonoClassField* field; (field = mono_class_get_fields(klass, &iterator)) != NULL;)
    {
        if ((mono_field_get_flags(field) & kFieldAttributeStatic) != 0)
            continue;
        if (!MonoLayerFieldIsBlittable(field, depth))
            return 0;
    }
    return 1;
}

/* The runtime's rule: primitives but bool and char, pointers, enums by their
 * underlying type, and value types or classes with a sequential or explicit
 * layout whose every instance field (inherited ones too) is blittable. */
static mono_bool MonoLayerComputeBlittable(MonoClass* klass, int depth)
{
    switch (mono_type_get_type(mono_class_get_type(klass)))
    {
    case MONO_TYPE_I1:
    case MONO_TYPE_U1:
    case MONO_TYPE_I2:
    case MONO_TYPE_U2:
    case MONO_TYPE_I4:
    case MONO_TYPE_U4:
    case MONO_TYPE_I8:
    case MONO_TYPE_U8:
    case MONO_TYPE_R4:
    case MONO_TYPE_R8:
    case MONO_TYPE_I:
    case MONO_TYPE_U:
    case MONO_TYPE_PTR:
    case MONO_TYPE_FNPTR:
        return 1;
    case MONO_TYPE_VALUETYPE:
    case MONO_TYPE_CLASS:
    case MONO_TYPE_GENERICINST:
        break;
    default:
        return 0;
    }
    if (mono_class_is_enum(klass))
    {
        MonoType* underlying = mono_class_enum_basetype(klass);
        MonoClass* underlyingClass = underlying != NULL ? mono_class_from_mono_type(underlying) : NULL;
        return underlyingClass != NULL && MonoLayerIsBlittable(underlyingClass, depth + 1);
    }
    if ((mono_class_get_flags(klass) & kTypeAttributeLayoutMask) == kTypeAttributeAutoLayout)
        return 0;
    if (mono_class_is_valuetype(klass))
        return MonoLayerOwnFieldsAreBlittable(klass, depth);
    MonoClass* object = mono_get_object_class();
    for (MonoClass* level = klass; level != NULL && level != object; level = mono_class_get_parent(level))
    {
        if (level != klass && (mono_class_get_flags(level) & kTypeAttributeLayoutMask) == kTypeAttributeAutoLayout)
            return 0;
        if (!MonoLayerOwnFieldsAreBlittable(level, depth))
            return 0;
    }
    return 1;
}

static mono_bool MonoLayerIsBlittable(MonoClass* klass, int depth)
{
    void* cached = MonoLayerPointerMapGet(&s_Blittable, klass);
    if (cached != NULL)
        return cached == MONO_LAYER_ANSWER_YES;
    if (depth > kBlittableMaxDepth)
        return 0;
    mono_bool blittable = MonoLayerComputeBlittable(klass, depth);
    MonoLayerPointerMapSet(&s_Blittable, klass, blittable ? MONO_LAYER_ANSWER_YES : MONO_LAYER_ANSWER_NO);
    return blittable;
}

MONO_LAYER_EXPORT mono_bool mono_class_is_blittable(MonoClass* klass)
{
    return klass != NULL && MonoLayerIsBlittable(klass, 0);
}

__attribute__((destructor)) static void MonoLayerReleaseBlittable(void)
{
    MonoLayerPointerMapRelease(&s_Blittable);
}

/* Reads of managed reflection objects through their properties. */
#include "MonoLayer.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/reflection.h>

#include <stddef.h>

MonoObject* MonoLayerGetProperty(MonoObject* target, const char* propertyName, MonoObject** exception)
{
    if (exception != NULL)
        *exception = NULL;
    if (target == NULL)
        return NULL;
    MonoProperty* property = NULL;
    for (MonoClass* klass = mono_object_get_class(target); klass != NULL && property == NULL; klass = mono_class_get_parent(klass))
        property = mono_class_get_property_from_name(klass, propertyName);
    MonoMethod* getter = property != NULL ? mono_property_get_get_method(property) : NULL;
    if (getter == NULL)
        return NULL;
    MonoObject* thrown = NULL;
    MonoObject* value = mono_runtime_invoke(getter, target, NULL, &thrown);
    if (thrown != NULL)
    {
        if (exception != NULL)
            *exception = thrown;
        return NULL;
    }
    return value;
}

/* The runtime method behind a reflection method or constructor object: the
 * value of its MethodHandle. Null for any other object. */
MONO_LAYER_EXPORT MonoMethod* ozmar_mono_reflection_method_get_method(MonoReflectionMethod* methodObject)
{
    if (methodObject == NULL)
        return NULL;
    MonoClass* methodBase = mono_class_from_name(mono_get_corlib(), "System.Reflection", "MethodBase");
    MonoObject* object = (MonoObject*)methodObject;
    if (methodBase == NULL || !mono_class_is_subclass_of(mono_object_get_class(object), methodBase, 0))
        return NULL;
    MonoObject* handle = MonoLayerGetProperty(object, "MethodHandle", NULL);
    if (handle == NULL)
        return NULL;
    /* A RuntimeMethodHandle holds one field: the runtime method. */
    return *(MonoMethod**)mono_object_unbox(handle);
}

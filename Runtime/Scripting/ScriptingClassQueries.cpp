#include "Runtime/Scripting/ScriptingClassQueries.h"

#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    // Element kinds (ECMA-335 element types) that are unmanaged by themselves.
    enum ElementType
    {
        kElementBoolean = 0x02,
        kElementChar = 0x03,
        kElementI1 = 0x04,
        kElementR8 = 0x0d, // I1 to R8: every sized integer and both floats
        kElementPointer = 0x0f,
        kElementNativeInt = 0x18,
    };

    const uint32_t kFieldStatic = 0x10;

    bool IsUnmanagedElementType(int elementType)
    {
        return elementType == kElementBoolean || elementType == kElementChar || (elementType >= kElementI1 && elementType <= kElementR8) ||
               elementType == kElementPointer || elementType == kElementNativeInt;
    }
}

ScriptingMethodPtr Scripting::GetMethod(ScriptingClassPtr klass, const char* name)
{
    if (klass == nullptr)
        return nullptr;
    return scripting_class_get_method_from_name(klass, name, -1);
}

ScriptingMethodPtr Scripting::GetMethod(const char* assemblyName, const char* namespaceName, const char* className, const char* methodName)
{
    return GetMethod(scripting_class_from_fullname(assemblyName, namespaceName, className), methodName);
}

ScriptingMethodPtr Scripting::GetMethodWithSearchOptions(ScriptingClassPtr klass, const char* name, ScriptingMethodFiltering::MethodSearchFilter filter)
{
    for (; klass != nullptr; klass = scripting_class_get_parent(klass))
    {
        if (ScriptingMethodPtr method = scripting_class_get_method_from_name_filter(klass, name, -1, filter, nullptr))
            return method;
        if ((filter & ScriptingMethodFiltering::kThisClassOnly) != 0)
            return nullptr;
    }
    return nullptr;
}

ScriptingMethodPtr Scripting::GetOverrideMethodOnly(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    for (; klass != nullptr && klass != stopClass; klass = scripting_class_get_parent(klass))
    {
        if (ScriptingMethodPtr method = scripting_class_get_method_from_name_filter(klass, name, -1, ScriptingMethodFiltering::kThisClassOnly, nullptr))
            return method;
    }
    return nullptr;
}

ScriptingClassPtr Scripting::GetFirstNonGenericParentClass(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    while (klass != nullptr && klass != stopClass && (scripting_class_is_generic(klass) || scripting_class_is_inflated(klass)))
        klass = scripting_class_get_parent(klass);
    return klass;
}

bool Scripting::IsUnmanaged(ScriptingTypePtr type)
{
    if (type == nullptr)
        return false;
    if (IsUnmanagedElementType(scripting_type_get_type(type)))
        return true;
    ScriptingClassPtr klass = scripting_class_from_type(type);
    if (klass == nullptr || !scripting_class_is_valuetype(klass))
        return false;
    if (scripting_class_is_blittable(klass))
        return true;
    dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
    scripting_class_get_fields(klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        if ((scripting_field_get_flags(field) & kFieldStatic) != 0)
            continue;
        if (!IsUnmanaged(scripting_field_get_type(field)))
            return false;
    }
    return true;
}

ScriptingArrayPtr Scripting::CreateScriptingArrayFromScriptingObjects(ScriptingObjectPtr* objects, int count, ScriptingClassPtr elementClass)
{
    ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(void*), uint32_t(count > 0 ? count : 0));
    if (array.IsNull())
        return nullptr;
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElementImpl(array, i, objects[i]);
    return array;
}

#include "Runtime/Scripting/ScriptingApiMethods.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

#include <string.h>

namespace
{
    bool IsOpenGenericMethodDefinition(MonoMethod* method)
    {
        return ozmar_mono_method_is_generic(method) != 0 && ozmar_mono_method_is_inflated(method) == 0;
    }

    bool NameMatches(const char* candidate, const char* name)
    {
        return candidate != nullptr && candidate[0] == name[0] && strcmp(candidate, name) == 0;
    }

    // Whether the first `count` parameters have the given types.
    bool ParametersMatch(MonoMethodSignature* signature, int count, const ScriptingTypePtr* types)
    {
        void* iterator = nullptr;
        for (int i = 0; i < count; ++i)
        {
            MonoType* const parameter = mono_signature_get_params(signature, &iterator);
            if (parameter == nullptr || !scripting_types_equal(parameter, types[i]))
                return false;
        }
        return true;
    }

    // The runtime's own methods of `klass` that match, the signature check aside.
    MonoMethod* FindInClass(ScriptingClassPtr klass, const char* name, int argCount, int filter, const ScriptingTypePtr* argTypes)
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (!NameMatches(mono_method_get_name(method), name))
                continue;
            MonoMethodSignature* const signature = mono_method_signature(method);
            if (argCount != -1)
            {
                if (signature == nullptr || int(mono_signature_get_param_count(signature)) != argCount)
                    continue;
                if (argCount > 0 && argTypes != nullptr && !ParametersMatch(signature, argCount, argTypes))
                    continue;
            }
            if (IsOpenGenericMethodDefinition(method))
                continue;
            if (!ScriptingMethodFiltering::FilterOnSignature(filter))
                return method;
            const bool isInstance = signature != nullptr && mono_signature_is_instance(signature) != 0;
            const int parameterCount = signature != nullptr ? int(mono_signature_get_param_count(signature)) : 0;
            if (ScriptingMethodFiltering::MethodDescriptionMatchesSearchFilter(filter, isInstance, parameterCount))
                return method;
        }
        return nullptr;
    }
}

ScriptingMethodPtr scripting_produce_method_from_backend(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    if (mono_method_signature(method) != nullptr)
        return method;
    if (MonoException* const exception = mono_ozmar_loader_get_last_error_and_error_prepare_exception())
        Scripting::LogException(exception, 0, nullptr, true);
    return nullptr;
}

void scripting_class_get_methods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& methods)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (ScriptingMethodPtr checked = scripting_produce_method_from_backend(method))
            methods.push_back(checked);
    }
}

ScriptingMethodPtr scripting_class_get_methods_iter(ScriptingClassPtr klass, void** iterator)
{
    return scripting_produce_method_from_backend(mono_class_get_methods(klass, iterator));
}

ScriptingMethodPtr scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int argCount)
{
    return scripting_class_get_method_from_name_filter(klass, name, argCount, ScriptingMethodFiltering::kAnyMethod, nullptr);
}

ScriptingMethodPtr scripting_class_get_method_from_name_filter(ScriptingClassPtr klass, const char* name, int argCount, int filter,
    const ScriptingTypePtr* argTypes)
{
    if (name == nullptr)
        return nullptr;
    while (klass != nullptr)
    {
        if (MonoMethod* const method = FindInClass(klass, name, argCount, filter, argTypes))
            return scripting_produce_method_from_backend(method);
        if ((filter & ScriptingMethodFiltering::kThisClassOnly) != 0)
            return nullptr;
        klass = mono_class_get_parent(klass);
        argTypes = nullptr; // the parameter types apply to the searched class only
    }
    return nullptr;
}

const char* scripting_method_get_name(ScriptingMethodPtr method) { return mono_method_get_name(method); }
ScriptingClassPtr scripting_method_get_class(ScriptingMethodPtr method) { return mono_method_get_class(method); }
int scripting_method_get_argument_count(ScriptingMethodPtr method) { return int(mono_signature_get_param_count(mono_method_signature(method))); }
ScriptingTypePtr scripting_method_get_returntype(ScriptingMethodPtr method) { return mono_signature_get_return_type(mono_method_signature(method)); }

ScriptingTypePtr scripting_method_get_nth_argumenttype(ScriptingMethodPtr method, int index)
{
    if (index < 0)
        return nullptr;
    MonoMethodSignature* const signature = mono_method_signature(method);
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i)
    {
        type = mono_signature_get_params(signature, &iterator);
        if (type == nullptr)
            break;
    }
    return type;
}

bool scripting_method_is_instance(ScriptingMethodPtr method)
{
    if (method == nullptr)
        return false;
    MonoMethodSignature* const signature = mono_method_signature(method);
    return signature != nullptr && mono_signature_is_instance(signature) != 0;
}

ScriptingMethodPtr scripting_method_get_from_reflection(ScriptingObjectPtr methodInfo)
{
    return ozmar_mono_reflection_method_get_method(reinterpret_cast<MonoReflectionMethod*>(methodInfo.GetBackendPointer()));
}

ScriptingMethodPtr scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    return scripting_produce_method_from_backend(mono_object_get_virtual_method(object, method));
}

ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, ScriptingArguments& arguments,
    ScriptingExceptionPtr* exception, bool)
{
    MonoObject* thrown = nullptr;
    const ScriptingObjectPtr result = mono_runtime_invoke(method, receiver, arguments.InMonoFormat(), &thrown);
    *exception = reinterpret_cast<MonoException*>(thrown);
    return result;
}

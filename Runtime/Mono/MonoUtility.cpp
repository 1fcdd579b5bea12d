#include "Runtime/Mono/MonoUtility.h"

#include "External/Unicode/UTF8.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingInvokeProfiler.h"
#include "Runtime/Scripting/ScriptingThread.h"

#include <string.h>

namespace
{
    // Managed array layout: the length word at 24.
    const size_t kArrayLengthOffset = 24;

    MonoMethod* FindParameterlessConstructor(MonoClass* klass)
    {
        dynamic_array<ScriptingMethodPtr> methods(kMemTempAlloc);
        scripting_class_get_methods(klass, methods);
        for (ScriptingMethodPtr method : methods)
        {
            if (strcmp(mono_method_get_name(method), ".ctor") == 0 && mono_signature_get_param_count(mono_method_signature(method)) == 0)
                return method;
        }
        return nullptr;
    }
}

bool ConvertMonoStringToUtf8(MonoString* string, core::string& out)
{
    out.clear();
    if (string == nullptr)
        return true;
    const int32_t length = scripting_string_length(string);
    if (length <= kMonoStringFastPathUnits)
    {
        char ascii[kMonoStringFastPathUnits];
        if (FastTestAndConvertUtf16ToAscii(ascii, scripting_string_chars(string), length))
        {
            out.assign(ascii, size_t(length));
            return true;
        }
    }
    char* const utf8 = mono_string_to_utf8(string);
    if (utf8 == nullptr)
        return false;
    out.assign(utf8);
    mono_ozmar_g_free(utf8);
    return true;
}

core::string MonoStringToCpp(ScriptingStringPtr string)
{
    core::string result(kMemString);
    ConvertMonoStringToUtf8(string, result);
    return result;
}

ScriptingStringPtr MonoStringNew(const char* utf8)
{
    if (utf8[0] == '\0')
        return mono_ozmar_string_empty_wrapper();
    MonoString* const string = mono_string_new_wrapper(utf8);
    return string != nullptr ? string : mono_string_new_wrapper("");
}

ScriptingStringPtr MonoStringNewLength(const char* text, int length)
{
    if (text[0] == '\0')
        return mono_ozmar_string_empty_wrapper();
    MonoString* const string = mono_string_new_len(mono_domain_get(), text, unsigned(length));
    return string != nullptr ? string : mono_string_new_wrapper("");
}

uintptr_t mono_array_length(MonoArray* array)
{
    uintptr_t length;
    memcpy(&length, reinterpret_cast<const char*>(array) + kArrayLengthOffset, sizeof(length));
    return length;
}

uint32_t mono_array_length_safe(MonoArray* array)
{
    return array != nullptr ? uint32_t(mono_array_length(array)) : 0;
}

MonoArray* mono_array_new_2d(int size0, int size1, MonoClass* elementClass)
{
    return mono_ozmar_array_new_2d(mono_domain_get(), elementClass, uint64_t(int64_t(size0)), uint64_t(int64_t(size1)));
}

MonoArray* mono_array_new_3d(int size0, int size1, int size2, MonoClass* elementClass)
{
    return mono_ozmar_array_new_3d(mono_domain_get(), elementClass, uint64_t(int64_t(size0)), uint64_t(int64_t(size1)), uint64_t(int64_t(size2)));
}

MonoObject* mono_class_get_object(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    MonoType* const type = mono_class_get_type(klass);
    if (type == nullptr)
        return nullptr;
    return reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), type));
}

MonoClass* mono_type_get_class_or_element_class(MonoType* type)
{
    if (ScriptingManager::GetScriptingRuntimeVersion() == kScriptingRuntimeVersionLegacy)
        return mono_type_get_class(type);
    MonoClass* const klass = mono_class_from_mono_type(type);
    if (klass != nullptr && mono_class_get_rank(klass) >= 1)
        return mono_class_get_element_class(klass);
    return klass;
}

MonoClass* FieldTypeOf(MonoClassField* field)
{
    return mono_class_from_mono_type(mono_field_get_type(field));
}

void mono_runtime_object_init_exception(ScriptingObjectPtr object, MonoException** exception)
{
    *exception = nullptr;
    MonoMethod* const constructor = FindParameterlessConstructor(mono_object_get_class(object));
    if (constructor == nullptr)
        return;
    if (scripting_thread_current() == nullptr)
    {
        DebugStringToFile("Thread is not attached to scripting runtime", __FILE__, __LINE__, -1, kError | kNoStacktrace);
        return;
    }
    profiling::Marker* const sample = scripting_invoke_profiler_begin(constructor, nullptr, nullptr, object);
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(constructor, object, nullptr, &thrown);
    if (sample != nullptr)
        profiler_end(sample);
    *exception = reinterpret_cast<MonoException*>(thrown);
}

void mono_runtime_object_init_log_exception(ScriptingObjectPtr object)
{
    if (object.IsNull())
        return;
    MonoException* exception = nullptr;
    mono_runtime_object_init_exception(object, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, 0, nullptr, true);
}

ScriptingObjectPtr CreateScriptingObjectFromNativeBytes(ScriptingClassPtr klass, const void* data, size_t size,
    const size_t* referenceOffsets, size_t referenceCount)
{
    if (klass == nullptr)
        return ScriptingObjectPtr();
    // A class whose layout is shorter than the structure would be written past its end.
    const int32_t instanceSize = scripting_class_instance_size(klass);
    if (instanceSize < 0 || size_t(instanceSize) < size_t(kManagedObjectHeaderSize) + size)
    {
        DebugStringToFile(Format("Cannot fill a managed %s from native data: its instances hold %d bytes, %d are needed",
                              scripting_class_get_name(klass), int(instanceSize), int(size_t(kManagedObjectHeaderSize) + size)),
            __FILE__, __LINE__, -1, kError);
        return ScriptingObjectPtr();
    }
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (object.IsNull())
        return object;
    MonoObject* const target = object.GetBackendPointer();
    char* const fields = reinterpret_cast<char*>(target) + kManagedObjectHeaderSize;
    const char* const source = static_cast<const char*>(data);
    size_t copied = 0;
    for (size_t i = 0; i < referenceCount; ++i)
    {
        const size_t offset = referenceOffsets[i];
        memcpy(fields + copied, source + copied, offset - copied);
        MonoObject* reference;
        memcpy(&reference, source + offset, sizeof(reference));
        mono_gc_wbarrier_set_field(target, fields + offset, reference);
        copied = offset + sizeof(reference);
    }
    memcpy(fields + copied, source + copied, size - copied);
    return object;
}

core::string MonoExceptionMessage(MonoException* exception)
{
    MonoObject* const object = reinterpret_cast<MonoObject*>(exception);
    MonoProperty* const property = mono_class_get_property_from_name(mono_object_get_class(object), "Message");
    MonoMethod* const getter = property != nullptr ? mono_property_get_get_method(property) : nullptr;
    if (getter == nullptr)
        return core::string(kMemString);
    MonoObject* thrown = nullptr;
    MonoObject* const message = mono_runtime_invoke(getter, object, nullptr, &thrown);
    return thrown == nullptr ? MonoStringToCpp(reinterpret_cast<MonoString*>(message)) : core::string(kMemString);
}

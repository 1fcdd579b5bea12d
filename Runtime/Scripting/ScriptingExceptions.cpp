#include "Runtime/Scripting/ScriptingExceptions.h"

#include "Runtime/Mono/MonoFunctions.h"

#include "Runtime/Core/SanitizerBuild.h"

#include <stdio.h>

#if defined(ENGINE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace
{
    struct ExceptionMessage
    {
        char text[Scripting::kExceptionMessageBufferSize];
    };

    void FormatMessage(ExceptionMessage& message, const char* format, va_list arguments) SCRIPTING_PRINTF_FORMAT(2, 0);
    void FormatMessage(ExceptionMessage& message, const char* format, va_list arguments)
    {
        vsnprintf(message.text, sizeof(message.text), format, arguments);
    }
}

#define SCRIPTING_WITH_ARGUMENTS(call) \
    va_list arguments; \
    va_start(arguments, format); \
    call; \
    va_end(arguments)

namespace Scripting
{
    ScriptingExceptionPtr CreateManagedExceptionImpl(const char* nameSpace, const char* name, const char* format, va_list arguments)
    {
        ExceptionMessage message;
        FormatMessage(message, format, arguments);
        return mono_exception_from_name_msg(mono_get_corlib(), nameSpace, name, message.text);
    }

    ScriptingExceptionPtr CreateOzmarExceptionImpl(const char* format, va_list arguments)
    {
        ExceptionMessage message;
        FormatMessage(message, format, arguments);
        return mono_exception_from_name_msg(mono_image_loaded("OzmarEngine"), "OzmarEngine", "OzmarException", message.text);
    }

    void RaiseDotNetExceptionImpl(const char* nameSpace, const char* name, const char* format, va_list arguments)
    {
        scripting_raise_exception(CreateManagedExceptionImpl(nameSpace, name, format, arguments));
    }

    void RaiseSystemExceptionImpl(const char* name, const char* format, va_list arguments)
    {
        RaiseDotNetExceptionImpl("System", name, format, arguments);
    }

// A Create function of a System exception class: the formatted message.
#define SCRIPTING_DEFINE_CREATE_SYSTEM_EXCEPTION(function, className)                                        \
    ScriptingExceptionPtr function(const char* format, ...)                                                   \
    {                                                                                                         \
        ScriptingExceptionPtr exception;                                                                      \
        SCRIPTING_WITH_ARGUMENTS(exception = CreateManagedExceptionImpl("System", className, format, arguments)); \
        return exception;                                                                                     \
    }

    SCRIPTING_DEFINE_CREATE_SYSTEM_EXCEPTION(CreateArgumentException, "ArgumentException")
    SCRIPTING_DEFINE_CREATE_SYSTEM_EXCEPTION(CreateInvalidOperationException, "InvalidOperationException")
    SCRIPTING_DEFINE_CREATE_SYSTEM_EXCEPTION(CreateNullReferenceException, "NullReferenceException")
    SCRIPTING_DEFINE_CREATE_SYSTEM_EXCEPTION(CreateOutOfRangeException, "IndexOutOfRangeException")

    ScriptingExceptionPtr CreateOzmarException(const char* format, ...)
    {
        ScriptingExceptionPtr exception;
        SCRIPTING_WITH_ARGUMENTS(exception = CreateOzmarExceptionImpl(format, arguments));
        return exception;
    }

    ScriptingExceptionPtr CreateArgumentNullException(const char* parameterName)
    {
        return mono_get_exception_argument_null(parameterName);
    }

    ScriptingExceptionPtr CreateNullExceptionObject(ScriptingObjectPtr)
    {
        return mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", "");
    }

// A Raise function of a System exception class.
#define SCRIPTING_DEFINE_RAISE_SYSTEM_EXCEPTION(function, className)               \
    void function(const char* format, ...)                                          \
    {                                                                               \
        SCRIPTING_WITH_ARGUMENTS(RaiseSystemExceptionImpl(className, format, arguments)); \
    }

    SCRIPTING_DEFINE_RAISE_SYSTEM_EXCEPTION(RaiseArgumentException, "ArgumentException")
    SCRIPTING_DEFINE_RAISE_SYSTEM_EXCEPTION(RaiseInvalidOperationException, "InvalidOperationException")
    SCRIPTING_DEFINE_RAISE_SYSTEM_EXCEPTION(RaiseNullException, "NullReferenceException")
    SCRIPTING_DEFINE_RAISE_SYSTEM_EXCEPTION(RaiseOutOfRangeException, "IndexOutOfRangeException")

    void RaiseMonoException(const char* format, ...)
    {
        ScriptingExceptionPtr exception;
        SCRIPTING_WITH_ARGUMENTS(exception = CreateOzmarExceptionImpl(format, arguments));
        scripting_raise_exception(exception);
    }

    void RaiseArgumentNullException(const char* parameterName)
    {
        scripting_raise_exception(CreateArgumentNullException(parameterName));
    }

    void RaiseNullExceptionObject(ScriptingObjectPtr object)
    {
        scripting_raise_exception(CreateNullExceptionObject(object));
    }

    void RaiseIfNull(const ScriptingObjectPtr& object)
    {
        if (object.IsNull())
            RaiseNullException("(null)");
    }

    void RaiseIfNull(const void* pointer)
    {
        if (pointer == nullptr)
            RaiseNullException("(null)");
    }
}

void scripting_raise_exception(ScriptingExceptionPtr exception)
{
#if defined(ENGINE_ADDRESS_SANITIZER)
    // The runtime unwinds the native frames without returning through them;
    // their poisoned stack bytes must not outlive them.
    __asan_handle_no_return();
#endif
    mono_raise_exception(exception);
}

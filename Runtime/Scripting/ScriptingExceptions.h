#pragma once
// Managed exceptions made by native code. A Create function returns the
// exception for the caller's ScriptingExceptionPtr* out-parameter; a Raise
// function unwinds into the calling script and does not return: the native
// frames in between are left without running their destructors, so callers
// free what they hold before raising. Messages are printf-style and cut at
// 5119 characters. Text that does not come from the engine is passed as the
// argument of "%s", never as the format.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdarg.h>

#define SCRIPTING_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

namespace Scripting
{
    // Size of the message buffer, terminator included.
    const int kExceptionMessageBufferSize = 5120;

    ScriptingExceptionPtr CreateManagedExceptionImpl(const char* nameSpace, const char* name, const char* format, va_list arguments)
        SCRIPTING_PRINTF_FORMAT(3, 0);
    ScriptingExceptionPtr CreateOzmarExceptionImpl(const char* format, va_list arguments) SCRIPTING_PRINTF_FORMAT(1, 0);
    void RaiseDotNetExceptionImpl(const char* nameSpace, const char* name, const char* format, va_list arguments) SCRIPTING_PRINTF_FORMAT(3, 0);
    void RaiseSystemExceptionImpl(const char* name, const char* format, va_list arguments) SCRIPTING_PRINTF_FORMAT(2, 0);

    ScriptingExceptionPtr CreateArgumentException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    ScriptingExceptionPtr CreateInvalidOperationException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    ScriptingExceptionPtr CreateNullReferenceException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    ScriptingExceptionPtr CreateOutOfRangeException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    // OzmarEngine.OzmarException of the loaded image "OzmarEngine".
    ScriptingExceptionPtr CreateOzmarException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    ScriptingExceptionPtr CreateArgumentNullException(const char* parameterName);
    // A NullReferenceException with an empty message; the object is not used.
    ScriptingExceptionPtr CreateNullExceptionObject(ScriptingObjectPtr object);

    void RaiseArgumentException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    void RaiseInvalidOperationException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    void RaiseNullException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    void RaiseOutOfRangeException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2);
    void RaiseMonoException(const char* format, ...) SCRIPTING_PRINTF_FORMAT(1, 2); // an OzmarException
    void RaiseArgumentNullException(const char* parameterName);
    void RaiseNullExceptionObject(ScriptingObjectPtr object);
    // A NullReferenceException "(null)" when null; otherwise nothing.
    void RaiseIfNull(const ScriptingObjectPtr& object);
    void RaiseIfNull(const void* pointer);
}

void scripting_raise_exception(ScriptingExceptionPtr exception);

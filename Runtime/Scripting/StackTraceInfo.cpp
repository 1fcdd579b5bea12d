#include "Runtime/Scripting/StackTraceInfo.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ManagedStacktrace.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // The extractor, when it may run: the runtime manager (the scripting
    // manager it derives from) exists, has not begun its threaded clean-up,
    // and the core table found the method at start-up.
    ScriptingMethodPtr ExtractorMethod()
    {
        if (GetScriptingManagerPtr() == nullptr)
            return nullptr;
        if (const MonoManager* const manager = GetMonoManagerPtr(); manager != nullptr && manager->IsCleanedUp())
            return nullptr;
        const CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
        return table != nullptr ? table->StackTraceUtility_ExtractStringFromExceptionInternal : nullptr;
    }

    const char* ClassNameOf(ScriptingObjectPtr object)
    {
        const char* const name = object.IsNull() ? nullptr : scripting_class_get_name(scripting_object_get_class(object));
        return name != nullptr ? name : "";
    }

    // The runtime's UTF-8 of a string (null for none), released by the caller.
    char* Utf8Of(ScriptingObjectPtr string)
    {
        return string.IsNull() ? nullptr : mono_string_to_utf8(reinterpret_cast<MonoString*>(string.GetBackendPointer()));
    }
}

void scripting_stack_trace_info_for(ScriptingExceptionPtr exception, StackTraceInfo& info)
{
    ScriptingObjectPtr messageString;
    ScriptingObjectPtr traceString;
    if (const ScriptingMethodPtr extractor = ExtractorMethod())
    {
        ScriptingInvocation invocation(extractor);
        invocation.AddObject(exception.ToScriptingObject());
        invocation.AddOutObject(&messageString);
        invocation.AddOutObject(&traceString);
        invocation.logException = false;
        ScriptingExceptionPtr thrown;
        invocation.Invoke(&thrown);
        if (!thrown.IsNull())
        {
            const core::string text = Format(
                "Couldn't extract exception string from exception of type %s (another exception of class '%s' was thrown while processing the stack trace)",
                ClassNameOf(exception.ToScriptingObject()), ClassNameOf(thrown.ToScriptingObject()));
            DebugStringToFile(text, __FILE__, __LINE__, -1, kError | kNoStacktrace);
            return;
        }
    }

    char* const message = Utf8Of(messageString);
    char* const trace = Utf8Of(traceString);
    core::string stripped(kMemString);
    int line = -1;
    core::string file(kMemString);
    if (trace != nullptr && trace[0] != '\0')
    {
        PostprocessStacktrace(trace, stripped);
        ExceptionToLineAndPath(stripped, line, file);
    }
    info.message = message != nullptr ? message : "";
    info.strippedStackTrace = stripped;
    info.stackTrace = trace != nullptr ? trace : "";
    info.file = file;
    info.line = line;
    info.column = -1;
    if (message != nullptr)
        mono_ozmar_g_free(message);
    if (trace != nullptr)
        mono_ozmar_g_free(trace);
}

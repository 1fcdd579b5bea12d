#include "Runtime/Scripting/ScriptingExceptionLogging.h"

#include "Generated/DebugProxy.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/StackTraceInfo.h"

void Scripting::LogException(ScriptingExceptionPtr exception, int instanceID, const char* message, bool passToLogCallbacks)
{
    // The handler's own exception is logged directly: offering it to the
    // same handler again could repeat without end.
    ScriptingExceptionPtr handlerException;
    const bool taken = Scripting::OzmarEngine::DebugProxy::CallOverridenDebugHandler(exception.ToScriptingObject(),
        Scripting::GetScriptingWrapperForInstanceID(instanceID), &handlerException);
    if (!handlerException.IsNull())
        LogExceptionFromManaged(handlerException, instanceID, nullptr, passToLogCallbacks);
    if (!taken)
        LogExceptionFromManaged(exception, instanceID, message, passToLogCallbacks);
}

void Scripting::LogExceptionFromManaged(ScriptingExceptionPtr exception, int instanceID, const char* message, bool passToLogCallbacks)
{
    StackTraceInfo info;
    scripting_stack_trace_info_for(exception, info);
    if (message != nullptr)
        info.message.insert(0, message);
    const char* exceptionClass = "";
    if (!exception.IsNull())
    {
        const char* const name = scripting_class_get_name(scripting_object_get_class(exception.ToScriptingObject()));
        exceptionClass = name != nullptr ? name : "";
    }

    DebugStringToFileData data;
    data.message = info.message.c_str();
    data.auxiliaryText = exceptionClass;
    data.cleanStacktrace = info.strippedStackTrace.c_str();
    data.stacktrace = info.stackTrace.c_str();
    data.file = info.file.c_str();
    data.line = info.line;
    data.errorCode = info.column;
    data.mode = kScriptingException | kStacktraceIsPostprocessed | kScriptingError;
    data.instanceID = instanceID;
    data.identifier = 0;
    data.entryCallback = nullptr;
    data.invokeLogCallbacks = passToLogCallbacks;
    DebugStringToFile(data);
}

ScriptingObjectPtr Scripting::RuntimeCreateAndInitObjectLogException(ScriptingClassPtr klass)
{
    ScriptingExceptionPtr exception;
    const ScriptingObjectPtr object = scripting_object_new_and_invoke_default_constructor(klass, &exception);
    if (!exception.IsNull())
        LogException(exception, 0, nullptr, true);
    return object;
}

#include "Runtime/Logging/ScriptBindings/DebugLogBindings.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Threads/CurrentThread.h"

void DebugLogHandler_CUSTOM_Internal_Log(LogType level, LogOption options, _MonoString* message, _MonoObject* context)
{
    const core::string text = message != nullptr ? scripting_cpp_string_for(ScriptingStringPtr(message)) : core::string();
    int instanceID = 0;
    if (context != nullptr && CurrentThreadIsMainThread())
    {
        // A destroyed context only loses its identifier.
        if (Object* object = Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(context)))
            instanceID = object->GetInstanceID();
    }
    DebugStringToFileData data;
    data.message = text.c_str();
    data.file = __FILE__;
    data.line = 35;
    data.mode = LogTypeOptionsToLogMessageFlags(level, options) | kFromScript;
    data.instanceID = instanceID;
    data.identifier = -1;
    DebugStringToFile(data);
}

void RegisterDebugLogBindings()
{
    scripting_add_internal_call("OzmarEngine.DebugLogHandler::Internal_Log", reinterpret_cast<const void*>(&DebugLogHandler_CUSTOM_Internal_Log));
}

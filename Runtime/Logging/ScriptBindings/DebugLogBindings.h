#pragma once
// The native end of script log records: "OzmarEngine.DebugLogHandler::Internal_Log"
// writes one record into the engine's log entry. Any thread; the context's
// instance identifier is read on the main thread only.

#include "Runtime/Logging/LogAssert.h"

struct _MonoObject;
struct _MonoString;

void DebugLogHandler_CUSTOM_Internal_Log(LogType level, LogOption options, _MonoString* message, _MonoObject* context);

void RegisterDebugLogBindings();

#pragma once
// The JSON module's part in the managed serialization backend: while the
// module is initialised, every domain load registers the executor tables
// of the JSON reader and writer (transfer types 9 and 8), and every class's
// cache record gets their command queues. The module manager calls the
// internal pair once per state change (repeated calls do nothing there).

#include "Runtime/Scripting/ScriptingTypes.h"

namespace SerializationCache
{
    struct Data;
}

void InternalInitializeModule_JSONSerialize();
void InternalCleanupModule_JSONSerialize();

// The traits factory: the reader's table under type 9, then the writer's
// under type 8. Registered in the scripting-traits callbacks.
void CreateJSONTransferFunctionScriptingTraits();

// The cache builder: the class's queues of {9, 0} and {8, 0}.
void WriteQueueForJSONTransferFunctionsIntoCache(ScriptingClassPtr klass, SerializationCache::Data& data, bool& depthWarned);

// The script bindings of the JSON utility.
void RegisterJsonUtilityBindings();

#pragma once
// The scripting manager. For now only its process-wide runtime version,
// latest until the runtime loading sets it.

#include "Runtime/Scripting/ScriptingRuntimeVersion.h"

class ScriptingManager
{
public:
    static void SetScriptingRuntimeVersion(ScriptingRuntimeVersion version);
    static ScriptingRuntimeVersion GetScriptingRuntimeVersion();
};

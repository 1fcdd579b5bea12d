#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // Set on the main thread during start-up, before other threads read it.
    ScriptingRuntimeVersion s_ScriptingRuntimeVersion = kScriptingRuntimeVersionLatest;
}

void ScriptingManager::SetScriptingRuntimeVersion(ScriptingRuntimeVersion version)
{
    s_ScriptingRuntimeVersion = version;
}

ScriptingRuntimeVersion ScriptingManager::GetScriptingRuntimeVersion()
{
    return s_ScriptingRuntimeVersion;
}

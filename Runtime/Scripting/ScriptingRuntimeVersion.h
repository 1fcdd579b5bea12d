#pragma once
// Which managed runtime the game uses; chosen once while the runtime is
// loaded and read by everything that differs between the two.

enum ScriptingRuntimeVersion
{
    kScriptingRuntimeVersionLegacy = 0,
    kScriptingRuntimeVersionLatest = 1,
};

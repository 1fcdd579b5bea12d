#include "Runtime/Misc/ScriptComponentInterface.h"

namespace
{
    ScriptComponentInterface* gScriptComponentInterface = nullptr;
}

void SetScriptComponentInterface(ScriptComponentInterface* implementation)
{
    gScriptComponentInterface = implementation;
}

ScriptComponentInterface* GetScriptComponentInterface()
{
    return gScriptComponentInterface;
}

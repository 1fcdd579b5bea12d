#pragma once
// The internal calls through which scripts read the default player loop and
// install their own: "OzmarEngine.Experimental.LowLevel.PlayerLoop::
// GetDefaultPlayerLoopInternal" and "...::SetPlayerLoopInternal". Each
// exchanges one record per entry of the flattened loop. Main thread.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

// The managed exchange record, field for field.
struct PlayerLoopSystemInternal
{
    _MonoObject* type; // System.Type of the system's class, or null
    _MonoObject* updateDelegate; // a script system's delegate, or null
    intptr_t updateFunction; // address of a native slot
    intptr_t loopConditionFunction;
    int32_t numSubSystems;
};

_MonoArray* PlayerLoop_CUSTOM_GetDefaultPlayerLoopInternal();
// Raises an argument exception into the script for inconsistent counts.
void PlayerLoop_CUSTOM_SetPlayerLoopInternal(_MonoArray* loop);

// Registers both calls with the runtime.
void RegisterPlayerLoopBindings();

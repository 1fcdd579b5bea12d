#pragma once
// Samples of calls that native code makes into scripts.

#include "Runtime/Profiler/Marker.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Begins the call's sample and returns its marker for the caller to end;
// null when nothing was begun. No scripting profiler records calls yet, so
// nothing is begun.
profiling::Marker* scripting_invoke_profiler_begin(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingMethodPtr contextMethod,
    ScriptingObjectPtr target);

#pragma once
// Samples of calls that native code makes into scripts.

#include "Runtime/Profiler/Marker.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Begins the call's sample, named after klass and contextMethod when given
// (a coroutine step) or else after the method, and returns its marker for
// the caller to end; null when nothing was begun: no profiler records, or
// there is no scripting profiler.
profiling::Marker* scripting_invoke_profiler_begin(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingMethodPtr contextMethod,
    ScriptingObjectPtr target);

// The instance identifier a call's sample carries: on the main thread, that
// of the engine object the target (a managed OzmarEngine.Object) is bound
// to; else 0.
int scripting_invoke_profiler_instance_id(ScriptingObjectPtr target);

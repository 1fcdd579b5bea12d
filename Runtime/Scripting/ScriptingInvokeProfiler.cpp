#include "Runtime/Scripting/ScriptingInvokeProfiler.h"

profiling::Marker* scripting_invoke_profiler_begin(ScriptingMethodPtr, ScriptingClassPtr, ScriptingMethodPtr, ScriptingObjectPtr)
{
    return nullptr;
}

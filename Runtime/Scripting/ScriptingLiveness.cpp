#include "Runtime/Scripting/ScriptingLiveness.h"

#include "Runtime/Mono/MonoFunctions.h"

void* scripting_liveness_calculation_begin(MonoClass* filterClass, int maxCount, MonoLivenessObjectsCallback callback, void* userData,
    MonoLivenessWorldCallback onWorldStarted, MonoLivenessWorldCallback onWorldStopped)
{
    return mono_ozmar_liveness_calculation_begin(filterClass, maxCount, callback, userData, onWorldStarted, onWorldStopped);
}

void scripting_liveness_calculation_from_root(MonoObject* root, void* state)
{
    mono_ozmar_liveness_calculation_from_root(root, state);
}

void scripting_liveness_calculation_from_statics(void* state)
{
    mono_ozmar_liveness_calculation_from_statics(state);
}

void scripting_liveness_calculation_end(void* state)
{
    mono_ozmar_liveness_calculation_end(state);
}

void* scripting_capture_memory_snapshot()
{
    return mono_ozmar_capture_memory_snapshot();
}

void scripting_free_captured_memory_snapshot(void* snapshot)
{
    mono_ozmar_free_captured_memory_snapshot(snapshot);
}

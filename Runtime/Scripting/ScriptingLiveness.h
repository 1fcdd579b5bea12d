#pragma once
// The runtime's object-reachability scan (for unloading assets nothing
// references) and captured snapshots of the managed heap, forwarded to the
// runtime.

#include "Runtime/Mono/MonoTypes.h"

// The runtime reports the reachable instances of filterClass to callback;
// the two notices tell that the managed world was started again or stopped.
// Returns the scan state.
void* scripting_liveness_calculation_begin(MonoClass* filterClass, int maxCount, MonoLivenessObjectsCallback callback, void* userData,
    MonoLivenessWorldCallback onWorldStarted, MonoLivenessWorldCallback onWorldStopped);
void scripting_liveness_calculation_from_root(MonoObject* root, void* state);
// Every static field as a root.
void scripting_liveness_calculation_from_statics(void* state);
// Releases the state.
void scripting_liveness_calculation_end(void* state);

// Allocated by the runtime; freed only through the second call.
void* scripting_capture_memory_snapshot();
void scripting_free_captured_memory_snapshot(void* snapshot);

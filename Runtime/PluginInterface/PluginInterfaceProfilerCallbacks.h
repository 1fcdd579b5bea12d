#pragma once
// The IOzmarProfilerCallbacks records that native plug-ins obtain from the
// registry, and the functions behind their slots. Every operation answers -1
// while the profiler manager is absent, except the thread callbacks (which
// need the profiler instance instead) and UnregisterFlowEventCallback.

#include "Runtime/PluginInterface/Headers/IOzmarProfilerCallbacks.h"

// The records, filled and registered by the start-up hook (order -9).
IOzmarProfilerCallbacks* GetOzmarProfilerCallbacksInterface();
IOzmarProfilerCallbacksV2* GetOzmarProfilerCallbacksV2Interface();

// The start-up hook creates the handler and registers both records; the
// clean-up hook destroys the handler.
void StaticInitializeIOzmarProfiler(void* userData);
void StaticCleanupIOzmarProfiler(void* userData);

int32_t RegisterCreateCategoryCallbackImpl(IOzmarProfilerCreateCategoryCallback callback, void* userData);
int32_t UnregisterCreateCategoryCallbackImpl(IOzmarProfilerCreateCategoryCallback callback, void* userData);
int32_t RegisterCreateEventCallbackImpl(IOzmarProfilerCreateMarkerCallback callback, void* userData);
int32_t UnregisterCreateEventCallbackImpl(IOzmarProfilerCreateMarkerCallback callback, void* userData);
int32_t RegisterEventCallbackImpl(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData);
int32_t UnregisterEventCallbackImpl(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData);
int32_t RegisterFrameCallbackImpl(IOzmarProfilerFrameCallback callback, void* userData);
int32_t UnregisterFrameCallbackImpl(IOzmarProfilerFrameCallback callback, void* userData);
int32_t RegisterCreateThreadCallbackImpl(IOzmarProfilerThreadCallback callback, void* userData);
int32_t UnregisterCreateThreadCallbackImpl(IOzmarProfilerThreadCallback callback, void* userData);
int32_t RegisterFlowEventCallbackImpl(IOzmarProfilerFlowEventCallback callback, void* userData);
int32_t UnregisterFlowEventCallbackImpl(IOzmarProfilerFlowEventCallback callback, void* userData);

enum { kPluginInterfaceProfilerInitializeOrder = -9 };

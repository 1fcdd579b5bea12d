#include "Runtime/PluginInterface/PluginInterfaceProfilerCallbacks.h"

#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/PluginInterface/ProfilerCallbacksHandler.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    const int32_t kNoProfilerResult = -1;

    IOzmarProfilerCallbacks s_ProfilerCallbacks;
    IOzmarProfilerCallbacksV2 s_ProfilerCallbacksV2;

    RegisterRuntimeInitializeAndCleanup s_RegisterProfilerCallbacks(&StaticInitializeIOzmarProfiler, &StaticCleanupIOzmarProfiler,
        kPluginInterfaceProfilerInitializeOrder);

    // Null also while the manager is absent: every operation then fails.
    ProfilerCallbacksHandler* HandlerWithManager()
    {
        return profiling::GetProfilerManagerPtr() != nullptr ? ProfilerCallbacksHandler::Get() : nullptr;
    }

    bool HasProfilerInstance()
    {
        return profiling::Profiler::s_ProfilerInstance.load(std::memory_order_acquire) != nullptr;
    }
}

IOzmarProfilerCallbacks* GetOzmarProfilerCallbacksInterface()
{
    return &s_ProfilerCallbacks;
}

IOzmarProfilerCallbacksV2* GetOzmarProfilerCallbacksV2Interface()
{
    return &s_ProfilerCallbacksV2;
}

void StaticInitializeIOzmarProfiler(void*)
{
    ProfilerCallbacksHandler::Create();

    s_ProfilerCallbacks.RegisterCreateCategoryCallback = &RegisterCreateCategoryCallbackImpl;
    s_ProfilerCallbacks.UnregisterCreateCategoryCallback = &UnregisterCreateCategoryCallbackImpl;
    s_ProfilerCallbacks.RegisterCreateMarkerCallback = &RegisterCreateEventCallbackImpl;
    s_ProfilerCallbacks.UnregisterCreateMarkerCallback = &UnregisterCreateEventCallbackImpl;
    s_ProfilerCallbacks.RegisterMarkerEventCallback = &RegisterEventCallbackImpl;
    s_ProfilerCallbacks.UnregisterMarkerEventCallback = &UnregisterEventCallbackImpl;
    s_ProfilerCallbacks.RegisterFrameCallback = &RegisterFrameCallbackImpl;
    s_ProfilerCallbacks.UnregisterFrameCallback = &UnregisterFrameCallbackImpl;
    s_ProfilerCallbacks.RegisterCreateThreadCallback = &RegisterCreateThreadCallbackImpl;
    s_ProfilerCallbacks.UnregisterCreateThreadCallback = &UnregisterCreateThreadCallbackImpl;

    s_ProfilerCallbacksV2.RegisterCreateCategoryCallback = &RegisterCreateCategoryCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterCreateCategoryCallback = &UnregisterCreateCategoryCallbackImpl;
    s_ProfilerCallbacksV2.RegisterCreateMarkerCallback = &RegisterCreateEventCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterCreateMarkerCallback = &UnregisterCreateEventCallbackImpl;
    s_ProfilerCallbacksV2.RegisterMarkerEventCallback = &RegisterEventCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterMarkerEventCallback = &UnregisterEventCallbackImpl;
    s_ProfilerCallbacksV2.RegisterFrameCallback = &RegisterFrameCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterFrameCallback = &UnregisterFrameCallbackImpl;
    s_ProfilerCallbacksV2.RegisterCreateThreadCallback = &RegisterCreateThreadCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterCreateThreadCallback = &UnregisterCreateThreadCallbackImpl;
    s_ProfilerCallbacksV2.RegisterFlowEventCallback = &RegisterFlowEventCallbackImpl;
    s_ProfilerCallbacksV2.UnregisterFlowEventCallback = &UnregisterFlowEventCallbackImpl;

    IOzmarInterfaces* interfaces = GetOzmarInterfaces();
    interfaces->RegisterInterfaceSplit(OZMAR_IOZMARPROFILERCALLBACKS_GUID_HIGH, OZMAR_IOZMARPROFILERCALLBACKS_GUID_LOW,
        reinterpret_cast<IOzmarInterface*>(&s_ProfilerCallbacks));
    interfaces->RegisterInterfaceSplit(OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_HIGH, OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_LOW,
        reinterpret_cast<IOzmarInterface*>(&s_ProfilerCallbacksV2));
}

void StaticCleanupIOzmarProfiler(void*)
{
    ProfilerCallbacksHandler::Destroy();
}

int32_t RegisterCreateCategoryCallbackImpl(IOzmarProfilerCreateCategoryCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->RegisterCreateCategoryCallback(callback, userData) : kNoProfilerResult;
}

int32_t UnregisterCreateCategoryCallbackImpl(IOzmarProfilerCreateCategoryCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->UnregisterCreateCategoryCallback(callback, userData) : kNoProfilerResult;
}

int32_t RegisterCreateEventCallbackImpl(IOzmarProfilerCreateMarkerCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->RegisterCreateEventCallback(callback, userData) : kNoProfilerResult;
}

int32_t UnregisterCreateEventCallbackImpl(IOzmarProfilerCreateMarkerCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->UnregisterCreateEventCallback(callback, userData) : kNoProfilerResult;
}

int32_t RegisterEventCallbackImpl(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->RegisterEventCallback(markerDesc, callback, userData) : kNoProfilerResult;
}

int32_t UnregisterEventCallbackImpl(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->UnregisterEventCallback(markerDesc, callback, userData) : kNoProfilerResult;
}

int32_t RegisterFrameCallbackImpl(IOzmarProfilerFrameCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return kNoProfilerResult;
    manager->RegisterNewFrameCallback(callback, userData);
    return 0;
}

int32_t UnregisterFrameCallbackImpl(IOzmarProfilerFrameCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return kNoProfilerResult;
    manager->UnregisterNewFrameCallback(callback, userData);
    return 0;
}

int32_t RegisterCreateThreadCallbackImpl(IOzmarProfilerThreadCallback callback, void* userData)
{
    if (!HasProfilerInstance())
        return kNoProfilerResult;
    // The plug-in's descriptor has the profiler's thread descriptor layout.
    profiling::Profiler::RegisterNewThreadCallback(reinterpret_cast<profiling::ProfilerNewThreadCallback>(callback), userData);
    return 0;
}

int32_t UnregisterCreateThreadCallbackImpl(IOzmarProfilerThreadCallback callback, void* userData)
{
    if (!HasProfilerInstance())
        return kNoProfilerResult;
    profiling::Profiler::UnregisterNewThreadCallback(reinterpret_cast<profiling::ProfilerNewThreadCallback>(callback), userData);
    return 0;
}

int32_t RegisterFlowEventCallbackImpl(IOzmarProfilerFlowEventCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = HandlerWithManager();
    return handler != nullptr ? handler->RegisterFlowEventCallback(callback, userData) : kNoProfilerResult;
}

int32_t UnregisterFlowEventCallbackImpl(IOzmarProfilerFlowEventCallback callback, void* userData)
{
    ProfilerCallbacksHandler* handler = ProfilerCallbacksHandler::Get();
    return handler != nullptr ? handler->UnregisterFlowEventCallback(callback, userData) : kNoProfilerResult;
}

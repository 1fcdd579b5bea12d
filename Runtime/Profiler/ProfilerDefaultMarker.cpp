#include "Runtime/Profiler/Profiler.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"

namespace
{
    profiling::Marker3<int32_t, core::string, uint32_t> gProfilerDefaultMarker(24, "Profiler.Default", 0, "Object", "Name", "Category");
}

void profiler_begin_default(uint16_t category, const uint16_t* name, size_t length, const Object* object)
{
    if (gProfilerDefaultMarker.GetCallback() == nullptr)
        return;
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    const uint32_t categoryValue = category;
    const profiling::ProfilerMarkerData data[3] = {
        { profiling::kProfilerMarkerDataTypeInstanceId, sizeof(instanceID), &instanceID },
        { profiling::kProfilerMarkerDataTypeString16, uint32_t(length * 2 + 2), name },
        { profiling::kProfilerMarkerDataTypeUInt32, sizeof(categoryValue), &categoryValue },
    };
    profiling::InvokeMarkerCallbacks(&gProfilerDefaultMarker, profiling::kProfilerMarkerEventBegin, 3, data);
}

void profiler_end_default()
{
    profiler_end(&gProfilerDefaultMarker);
}

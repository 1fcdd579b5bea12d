#include "Runtime/Core/Callbacks/CallbacksProfiler.h"

#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"

namespace profiling
{
    CallbacksProfilerBase::SamplerCache::SamplerCache()
        : marker(nullptr)
        , cleanup(nullptr, &SamplerCache::Cleanup, 0, this)
    {
    }

    void CallbacksProfilerBase::SamplerCache::Cleanup(void* userData)
    {
        static_cast<SamplerCache*>(userData)->marker.store(nullptr, std::memory_order_relaxed);
    }

    Marker* CallbacksProfilerBase::CreateDynamicSampler(const char* name)
    {
        ProfilerManager* manager = GetProfilerManagerPtr();
        if (manager == nullptr)
            return nullptr;
        return manager->GetOrCreateMarker(kPlayerLoop, core::string_ref(name), Marker::kFlagDefault);
    }

    void CallbacksProfilerBase::BeginSampleInternal(const Marker* marker)
    {
        if (marker != nullptr)
            profiler_begin_object(marker, nullptr);
    }

    void CallbacksProfilerBase::EndSampleInternal(const Marker* marker)
    {
        if (marker != nullptr)
            profiler_end(marker);
    }

    Marker* CallbacksProfilerBase::GetSampler(SamplerCache& cache, const char* name)
    {
        Marker* marker = cache.marker.load(std::memory_order_acquire);
        if (marker == nullptr)
        {
            marker = CreateDynamicSampler(name);
            cache.marker.store(marker, std::memory_order_release);
        }
        return marker;
    }
}

#include "Runtime/Profiler/Marker.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Profiler/ProfilerManager.h"

#include <string.h>
#include <new>

namespace profiling
{
    static_assert(offsetof(ProfilerMarkerData, size) == 4 && offsetof(ProfilerMarkerData, ptr) == 8 && sizeof(ProfilerMarkerData) == 16,
        "ProfilerMarkerData is the plug-in interface's data record");

    namespace
    {
        // Zero-initialised, so markers constructed during static
        // initialisation can link in whatever the construction order.
        std::atomic<Marker*> gLastStaticMarker;
    }

    Marker::Marker(uint16_t category, const char* name, uint16_t flags)
        : Marker(category, name, flags, nullptr)
    {
        LinkAndRegister();
    }

    Marker::Marker(uint16_t category, const char* name, uint16_t flags, const MarkerMetadataDesc* metadataDescs)
        : m_Callback(nullptr)
        , m_ID(0xFFFFFFFFu)
        , m_Flags(flags)
        , m_Category(category)
        , m_Name(name)
        , m_MetadataDescs(metadataDescs)
        , m_Next(nullptr)
    {
    }

    Marker::Marker(UnlinkedTag, uint32_t id, uint16_t category, const char* name, uint16_t flags)
        : m_Callback(nullptr)
        , m_ID(id)
        , m_Flags(flags)
        , m_Category(category)
        , m_Name(name)
        , m_MetadataDescs(nullptr)
        , m_Next(nullptr)
    {
    }

    void Marker::LinkAndRegister()
    {
        Marker* head = gLastStaticMarker.load(std::memory_order_relaxed);
        do
        {
            m_Next = head;
        }
        while (!gLastStaticMarker.compare_exchange_weak(head, this, std::memory_order_release, std::memory_order_relaxed));

        // The manager publishes itself before it walks the chain, so a marker
        // linked meanwhile is registered by one side or by both (which is
        // harmless: registering a marker again changes nothing).
        if (ProfilerManager* manager = GetProfilerManagerPtr())
            manager->RegisterExternalMarker(this);
    }

    Marker* Marker::Create(const MemLabelId& label, uint32_t id, uint16_t category, core::basic_string_ref<char> name, uint16_t flags)
    {
        const size_t nameSize = name.size();
        void* block = malloc_internal(sizeof(Marker) + nameSize + 1, alignof(Marker), label, kAllocateOptionNone, __FILE__, __LINE__);
        char* nameCopy = static_cast<char*>(block) + sizeof(Marker);
        if (nameSize != 0)
            memcpy(nameCopy, name.data(), nameSize);
        nameCopy[nameSize] = '\0';
        return new (block) Marker(UnlinkedTag(), id, category, nameCopy, flags);
    }

    void Marker::Destroy(const MemLabelId& label, Marker* marker)
    {
        if (marker == nullptr)
            return;
        // Created markers carry no metadata descriptions of their own; the
        // name lives in the same block.
        marker->~Marker();
        free_alloc_internal(marker, label);
    }

    Marker* Marker::GetUninitializedMarker()
    {
        static Marker uninitialized(UnlinkedTag(), 0xFFFFFFFFu, 24, "UninitializedMarker", kFlagDefault);
        return &uninitialized;
    }

    Marker* GetLastStaticMarker()
    {
        return gLastStaticMarker.load(std::memory_order_acquire);
    }
}

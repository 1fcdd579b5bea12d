#include "Runtime/Profiler/Marker.h"

namespace profiling
{
    namespace
    {
        // Zero-initialised, so markers constructed during static
        // initialisation can link in whatever the construction order.
        std::atomic<Marker*> gLastStaticMarker;
    }

    Marker::Marker(uint16_t category, const char* name, uint16_t flags)
        : Marker(category, name, flags, nullptr)
    {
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
        Marker* head = gLastStaticMarker.load(std::memory_order_relaxed);
        do
        {
            m_Next = head;
        }
        while (!gLastStaticMarker.compare_exchange_weak(head, this, std::memory_order_release, std::memory_order_relaxed));
    }

    Marker* GetLastStaticMarker()
    {
        return gLastStaticMarker.load(std::memory_order_acquire);
    }
}

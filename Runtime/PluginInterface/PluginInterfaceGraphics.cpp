#include "Runtime/PluginInterface/PluginInterfaceGraphics.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>

namespace
{
    std::atomic<int32_t> s_Renderer(kOzmarGfxRendererNull);
    // The next free plug-in event identifier; one atomic addition per
    // reservation, from any thread.
    std::atomic<int32_t> s_NextEventID(kFirstPluginEventID);

    OzmarGfxRenderer GetRenderer()
    {
        return OzmarGfxRenderer(s_Renderer.load(std::memory_order_relaxed));
    }

    void RegisterDeviceEventCallback(IOzmarGraphicsDeviceEventCallback callback)
    {
        GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Register(callback);
    }

    void UnregisterDeviceEventCallback(IOzmarGraphicsDeviceEventCallback callback)
    {
        GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Unregister(callback);
    }

    int32_t ReserveEventIDRange(int32_t count)
    {
        // A negative count would hand out identifiers again, down into the
        // engine's own events: it reserves nothing.
        if (count <= 0)
            return s_NextEventID.load(std::memory_order_relaxed);
        // Past the last identifier the counter wraps, as the atomic does.
        const int32_t previous = s_NextEventID.fetch_add(count, std::memory_order_relaxed);
        return int32_t(uint32_t(previous) + uint32_t(count));
    }

    IOzmarGraphics s_Graphics;

    void StaticInitializeIOzmarGraphics(void*)
    {
        s_Graphics.GetRenderer = &GetRenderer;
        s_Graphics.RegisterDeviceEventCallback = &RegisterDeviceEventCallback;
        s_Graphics.UnregisterDeviceEventCallback = &UnregisterDeviceEventCallback;
        s_Graphics.ReserveEventIDRange = &ReserveEventIDRange;
        GetOzmarInterfaces()->RegisterInterfaceSplit(OZMAR_IOZMARGRAPHICS_GUID_HIGH, OZMAR_IOZMARGRAPHICS_GUID_LOW,
            reinterpret_cast<IOzmarInterface*>(&s_Graphics));
    }

    RegisterRuntimeInitializeAndCleanup s_RegisterGraphics(&StaticInitializeIOzmarGraphics, nullptr, kPluginInterfaceRecordsInitializeOrder);
}

IOzmarGraphics* GetOzmarGraphicsInterface()
{
    return &s_Graphics;
}

void SetPluginGraphicsRenderer(OzmarGfxRenderer renderer)
{
    s_Renderer.store(renderer, std::memory_order_relaxed);
}

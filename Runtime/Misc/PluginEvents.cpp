#include "Runtime/Misc/PluginEvents.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/PluginInterface/PluginInterfaceGraphics.h"

void PluginsSetGraphicsDevice(void* device, int renderer, int event)
{
    if (event == kOzmarGfxDeviceEventInitialize)
        SetPluginGraphicsRenderer(OzmarGfxRenderer(renderer));

    INVOKE_GLOBAL_CALLBACK(pluginGraphicsDeviceEvent, OzmarGfxDeviceEventType(event));

    // The count is read again after every call: a plug-in that a listener or
    // another plug-in registers meanwhile is reached in this pass.
    const OzmarPluginRegistry& registry = GetOzmarPluginRegistry();
    for (size_t i = 0; i < registry.GetCount(); ++i)
    {
        const OzmarPluginSetGraphicsDeviceFunc setGraphicsDevice = registry.Get(i).functions.setGraphicsDevice;
        if (setGraphicsDevice != nullptr)
            setGraphicsDevice(device, int32_t(renderer), int32_t(event));
    }
}

void PluginsRenderMarker(int eventId)
{
    if (!IsGfxDevice())
        return;
    PluginsRenderMarker(GetOzmarPluginRegistry(), GetRealGfxDevice(), eventId);
}

void PluginsRenderMarker(const OzmarPluginRegistry& registry, GfxDevice& device, int eventId)
{
    // Only complete records are counted, and records never move: this runs
    // on the rendering thread while the main thread may register.
    for (size_t i = 0; i < registry.GetCount(); ++i)
    {
        const OzmarPluginRenderEventFunc renderEvent = registry.Get(i).functions.renderEvent;
        if (renderEvent == nullptr)
            continue;
        device.BeforePluginRender();
        renderEvent(int32_t(eventId));
        device.AfterPluginRender();
    }
}

size_t GetAudioEffectDefinitions(size_t index, OzmarAudioEffectDefinition*** definitions)
{
    const OzmarPluginRegistry& registry = GetOzmarPluginRegistry();
    if (index >= registry.GetCount())
        return 0;
    const OzmarPluginGetAudioEffectDefinitionsFunc get = registry.Get(index).functions.getAudioEffectDefinitions;
    if (get == nullptr)
        return 0;
    // A negative count from a faulty plug-in would widen to an enormous one.
    const int32_t count = get(definitions);
    return count > 0 ? size_t(count) : 0;
}

#include "Runtime/PluginInterface/RenderingExtensions.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    typedef dynamic_array<RenderingExtPluginDesc> RenderingExtPluginList;
    RuntimeStatic<RenderingExtPluginList, true> gRenderingExtPlugins(kMemRenderer, "Plugins", "RenderingExtPlugins");
}

const dynamic_array<RenderingExtPluginDesc>& GetRenderingExtPlugins()
{
    return *gRenderingExtPlugins;
}

void OzmarRenderingExtRegisterPlugin(void* pluginHandle, OzmarRenderingExtEventFunction eventFunction, OzmarRenderingExtQueryFunction queryFunction)
{
    if (eventFunction == nullptr && queryFunction == nullptr)
        return;
    gRenderingExtPlugins->push_back(RenderingExtPluginDesc{ pluginHandle, eventFunction, queryFunction });
}

void PluginsIssueRenderingExtEvent(OzmarRenderingExtEventType eventType, void* data)
{
    for (const RenderingExtPluginDesc& plugin : GetRenderingExtPlugins())
    {
        if (plugin.eventFunction != nullptr)
            plugin.eventFunction(eventType, data);
    }
}

void PluginsIssueRenderingExtCustomBlit(const OzmarRenderingExtCustomBlitParams& params)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    for (const RenderingExtPluginDesc& plugin : GetRenderingExtPlugins())
    {
        if (plugin.eventFunction != nullptr)
            device->InsertCustomBlitCallbackAndData(plugin.eventFunction, params);
    }
}

bool PluginsIssueRenderingExtQuery(OzmarRenderingExtQueryType query, int method)
{
    const RenderingExtPluginList& plugins = GetRenderingExtPlugins();
    if (plugins.empty())
        return false;
    if (method != kRenderingExtQueryNoneTrue && method != kRenderingExtQueryAnyTrue && method != kRenderingExtQueryIgnoreAnswers)
        return false;
    // Everyone is asked: a plug-in may act on the question itself.
    bool anyTrue = false;
    for (const RenderingExtPluginDesc& plugin : plugins)
    {
        if (plugin.queryFunction != nullptr && plugin.queryFunction(query))
            anyTrue = true;
    }
    if (method == kRenderingExtQueryAnyTrue)
        return anyTrue;
    if (method == kRenderingExtQueryNoneTrue)
        return !anyTrue;
    return false;
}

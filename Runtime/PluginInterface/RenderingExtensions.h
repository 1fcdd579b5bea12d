#pragma once
// Rendering-extension plug-ins: the list the plug-in loader fills, and the
// broadcasts of rendering events and queries to it. The list only changes
// while plug-ins load (main thread); broadcasts read it without a lock from
// the main and the render thread.

#include "Runtime/PluginInterface/Headers/IOzmarRenderingExtensions.h"
#include "Runtime/Utilities/dynamic_array.h"

struct RenderingExtPluginDesc
{
    void* pluginHandle;
    OzmarRenderingExtEventFunction eventFunction; // or null
    OzmarRenderingExtQueryFunction queryFunction; // or null
};

// How a query combines the plug-ins' answers.
enum RenderingExtQueryMethod
{
    kRenderingExtQueryNoneTrue = 0, // true when no plug-in answered true
    kRenderingExtQueryAnyTrue = 1,  // true when any plug-in answered true
    kRenderingExtQueryIgnoreAnswers = 2
};

// Registration order; nothing is ever removed.
const dynamic_array<RenderingExtPluginDesc>& GetRenderingExtPlugins();

// Appends a plug-in; one with neither function is dropped.
void OzmarRenderingExtRegisterPlugin(void* pluginHandle, OzmarRenderingExtEventFunction eventFunction, OzmarRenderingExtQueryFunction queryFunction);
// Every plug-in with an event function, in registration order.
void PluginsIssueRenderingExtEvent(OzmarRenderingExtEventType eventType, void* data);
// Has the graphics device record a custom blit with the parameters for
// every plug-in with an event function, in registration order; nothing
// without a device.
void PluginsIssueRenderingExtCustomBlit(const OzmarRenderingExtCustomBlitParams& params);
// Asks every plug-in with a query function (none for an unknown method); false
// without plug-ins.
bool PluginsIssueRenderingExtQuery(OzmarRenderingExtQueryType query, int method);

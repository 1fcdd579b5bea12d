#pragma once
// What the engine tells registered native plug-ins: graphics device events,
// render events from the device's custom markers, and the audio effects
// they define.

#include "Runtime/Misc/PluginRegistry.h"

class GfxDevice;

#include <stddef.h>
#include <stdint.h>

// A device event (0 initialise, 1 shutdown) for the engine's listeners, then
// for every plug-in, in registration order; plug-ins registered meanwhile
// get it too. An initialise event makes the renderer the current one.
void PluginsSetGraphicsDevice(void* device, int renderer, int event);

// On the thread that executes device commands: each plug-in's render event,
// bracketed by the device's plug-in render calls. Nothing without a device.
void PluginsRenderMarker(int eventId);
// The same walk over the given registry and device.
void PluginsRenderMarker(const OzmarPluginRegistry& registry, GfxDevice& device, int eventId);

// The count of the plug-in's definitions with the array stored through the
// pointer; 0 and the pointer untouched for an index at or past the count or
// a plug-in that defines none.
size_t GetAudioEffectDefinitions(size_t index, OzmarAudioEffectDefinition*** definitions);

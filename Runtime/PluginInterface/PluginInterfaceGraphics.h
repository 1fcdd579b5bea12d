#pragma once
// The IOzmarGraphics record that native plug-ins obtain from the registry:
// the running renderer, the device's events and plug-in event identifiers.

#include "Runtime/PluginInterface/Headers/IOzmarGraphics.h"

// The record, filled and registered by the start-up hook (order 0).
IOzmarGraphics* GetOzmarGraphicsInterface();

// Records the renderer announced by a device event of type initialise;
// GetRenderer answers it from then on.
void SetPluginGraphicsRenderer(OzmarGfxRenderer renderer);

// The first identifier of plug-in events; those below are the engine's own
// rendering-extension events.
enum { kFirstPluginEventID = 11 };

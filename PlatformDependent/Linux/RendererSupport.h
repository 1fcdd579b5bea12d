#pragma once
// Whether a renderer can run on this machine, asked by the process entry for
// a forced renderer or the build's renderers in order.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"

// OpenGL core: a master context for the window at the level (4.5 core for
// level 0) can be made, and stays the master context. The null renderer:
// always. Vulkan: the loader, an instance and a physical device exist.
// Any other value logs "Unknown renderer %d".
bool IsRendererSupported(GfxDeviceRenderer renderer, GfxDeviceLevelGL level, void* window);

#pragma once
// The renderer and OpenGL level the command line forces, read once while the
// process entry parses the command line and read by device creation.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// -1 while no renderer is forced; the process entry forces the null
// renderer (4) for a player without graphics.
extern int g_ForcedGfxRenderer;
// The OpenGL level asked for with a forced OpenGL core renderer; 0 for none.
extern int g_ForcedGLLevel;

// "force-glcore32" to "force-glcore45", "force-glcore" and "force-opengl"
// force OpenGL core (the first present one sets the level; the last two ask
// for 4.5); "force-vulkan", tested afterwards, forces Vulkan and keeps a
// level set before.
void ParseGfxDeviceArgs();

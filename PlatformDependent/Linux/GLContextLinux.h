#pragma once
// The Linux GL context layer: the master context, one context per extra
// window, the swap interval and the device's platform context object.

#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"

struct GraphicsContextGL;

// The version follows the GL attributes already requested; null on failure.
GraphicsContextGL* MakeGLContextForWindow(GfxDeviceLevelGL level, void* window, bool threaded);
// Makes a context for the window and installs it as the master context.
GraphicsContextGL* MakeMasterGLContext(GfxDeviceLevelGL level, void* window);
// Sets the smaller of count and the device's largest count; nothing for a null context.
void SetSyncToVBL(GraphicsContextGL* context, int vSyncCount);
void SetupDefaultContextState(GraphicsContextGL& context, bool threaded);

// Recorded for the screen manager and the process entry; nothing here reads them.
void SetWindow(void* window);
void SetGraphicsBatchMode(bool batchMode);

class ContextGLES
{
public:
    static bool IsValid();
    static void Destroy();
    // Contexts are never lost on this platform.
    static bool HandleInvalidState(bool* lost);
    static bool Acquire();
    static void Release();
    static void Present();
};

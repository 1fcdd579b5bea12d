#pragma once
// What the graphics device can do. Only the fields read so far; the device
// fills them when it starts.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The OpenGL back-end's part of the record.
struct GraphicsCapsGLES
{
    int featureLevel = 0; // 1 ES 2.0, 2 ES 3.0, 3 and 4 ES 3.1, 5 ES 3.2
    int majorVersion = 0; // the driver's API version
    int minorVersion = 0;
};

struct GraphicsCaps
{
    // Empty when the started device meets the engine's minimum, else why
    // not; the graphics start-up stops with it. The second form judges the
    // record as if the given renderer had filled it.
    core::string CheckGPUSupported() const;
    core::string CheckGPUSupported(GfxDeviceRenderer renderer) const;

    core::string deviceName;
    bool hasLinearRendering = false;
    GraphicsCapsGLES gles;

    // Largest swap interval the device presents with (the quality settings'
    // vertical-sync counts run from 0 to 4).
    int maxVSyncCount = 4;
    // The frame reaches the screen through a blit of the screen manager's
    // blit texture.
    bool presentThroughBlit = false;
    // Textures can load and drop single mip levels.
    bool hasMipStreaming = false;
};

GraphicsCaps& GetGraphicsCaps();

#pragma once
// The graphics interface record for native plug-ins: which back-end runs,
// the device's life events, and identifiers for the plug-in's own
// render-thread events. Shared with separately compiled plug-ins.

#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"

#define OZMAR_IOZMARGRAPHICS_GUID_HIGH 0x7CBA0A9CA4DDB544ULL
#define OZMAR_IOZMARGRAPHICS_GUID_LOW 0x8C5AD4926EB17B11ULL

typedef enum OzmarGfxRenderer
{
    kOzmarGfxRendererNull = 4,
    kOzmarGfxRendererOpenGLES20 = 8,
    kOzmarGfxRendererOpenGLES30 = 11,
    kOzmarGfxRendererOpenGLCore = 17,
    kOzmarGfxRendererVulkan = 21
} OzmarGfxRenderer;

typedef enum OzmarGfxDeviceEventType
{
    kOzmarGfxDeviceEventInitialize = 0,
    kOzmarGfxDeviceEventShutdown = 1,
    kOzmarGfxDeviceEventBeforeReset = 2,
    kOzmarGfxDeviceEventAfterReset = 3
} OzmarGfxDeviceEventType;

typedef void (*IOzmarGraphicsDeviceEventCallback)(OzmarGfxDeviceEventType eventType);

typedef struct IOzmarGraphics
{
    // The renderer of the running device; kOzmarGfxRendererNull before one exists.
    OzmarGfxRenderer (*GetRenderer)(void);
    // At most 128 callbacks take part in the engine's device events.
    void (*RegisterDeviceEventCallback)(IOzmarGraphicsDeviceEventCallback callback);
    void (*UnregisterDeviceEventCallback)(IOzmarGraphicsDeviceEventCallback callback);
    // Reserves count event identifiers and returns one past the last of them:
    // the range is the count values below the result. Any thread.
    int32_t (*ReserveEventIDRange)(int32_t count);
} IOzmarGraphics;

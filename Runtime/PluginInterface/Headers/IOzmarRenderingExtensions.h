#pragma once
// Rendering and shader-compiler extension plug-ins: the entry points such a
// plug-in exports, what the engine passes them, and the configuration
// interface a shader-compiler plug-in fills during its configuration event.
// Shared with separately compiled plug-ins.

#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"

#include <stdbool.h>

// Rendering events 0 to 10 are the engine's; plug-ins reserve identifiers
// from 11 upward (IOzmarGraphics.ReserveEventIDRange).
typedef int32_t OzmarRenderingExtEventType;
enum OzmarRenderingExtEventType_
{
    kOzmarRenderingExtEventSetStereoTarget = 0, // the eye's render target is set
    kOzmarRenderingExtEventSetStereoEye = 1,    // an eye is about to be rendered; the data is the eye index
    kOzmarRenderingExtEventCustomBlit = 6,      // the data is the OzmarRenderingExtCustomBlitParams
    kOzmarRenderingExtEventCount = 11
};

// Questions the engine asks rendering plug-ins.
typedef int32_t OzmarRenderingExtQueryType;
enum OzmarRenderingExtQueryType_
{
    kOzmarRenderingExtQueryOcclusionMesh = 4,
    kOzmarRenderingExtQueryRenderRect = 8,
    kOzmarRenderingExtQueryEyeTextureCopy = 32
};

typedef int32_t OzmarShaderCompilerExtEventType;
enum OzmarShaderCompilerExtEventType_
{
    // The data is the plug-in's IOzmarShaderCompilerExtPluginConfigure.
    kOzmarShaderCompilerExtEventConfigure = 4
};

// Passed through unchanged; the three values mean what caller and plug-in
// agree on.
typedef struct OzmarRenderingExtCustomBlitParams
{
    uint32_t source;
    void* destination;
    uint32_t command;
    uint32_t commandParam;
    uint32_t commandFlags;
} OzmarRenderingExtCustomBlitParams;

typedef void (*OzmarRenderingExtEventFunction)(OzmarRenderingExtEventType eventType, void* data);
typedef bool (*OzmarRenderingExtQueryFunction)(OzmarRenderingExtQueryType query);
typedef void (*OzmarShaderCompilerExtEventFunction)(OzmarShaderCompilerExtEventType eventType, void* data);

#ifdef __cplusplus
// Called through its virtual table: the slot order is fixed.
class IOzmarShaderCompilerExtPluginConfigure
{
public:
    virtual ~IOzmarShaderCompilerExtPluginConfigure() {}
    // Claims a global shader keyword for the plug-in's variants.
    virtual void ReserveKeyword(const char* keyword) = 0;
    // Bits (type modulo 32) of the GPU program types the plug-in compiles.
    virtual void SetGPUProgramCompilerMask(uint32_t mask) = 0;
    // Bits (type modulo 32) of the shader program types it needs variants of.
    virtual void SetShaderProgramMask(uint32_t mask) = 0;
};
#endif

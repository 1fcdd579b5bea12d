#pragma once
// Value types shared by the graphics device and its callers.

#include <stdint.h>

// How a range of indices forms primitives.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};

// The device's renderer, numbered as devices and plug-ins see it. A signed
// 32-bit identifier: the command line and build settings may name any.
enum GfxDeviceRenderer : int
{
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererOpenGLCore = 17,
    kGfxRendererVulkan = 21
};

// A texture as the device knows it; 0 is none.
struct TextureID
{
    uint32_t m_ID = 0;

    TextureID() = default;
    explicit TextureID(uint32_t id) : m_ID(id) {}
    bool IsValid() const { return m_ID != 0; }
};

enum TextureDimension
{
    kTexDimNone = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDim2DArray = 5,
    kTexDimCubeArray = 6
};

// Colour formats of render surfaces, as far as callers name them.
enum GraphicsFormat
{
    kFormatNone = 0,
    kFormatR8G8B8A8_SRGB = 4,
    kFormatR8G8B8A8_UNorm = 8
};

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormatMin16bits_NoStencil = 1,
    kDepthFormatMin24bits_Stencil = 2
};

// Bits of a render surface's creation.
enum SurfaceCreateFlags
{
    kSurfaceCreateFlagNone = 0,
    kSurfaceCreateSRGB = 1 << 2,
    // Stands in for the screen (the back buffer of a downscaled full screen).
    kSurfaceCreateScreenTarget = 1 << 11
};

// The description of one colour or depth surface; the back-end keeps its
// native objects beside it.
struct RenderSurfaceBase
{
    TextureID textureID;
    int width = 0;
    int height = 0;
    int samples = 1;
    int depthSlices = 1;
    TextureDimension dim = kTexDim2D;
    GraphicsFormat colorFormat = kFormatNone;
    DepthBufferFormat depthFormat = kDepthFormatNone;
    uint32_t flags = 0;
    bool colorSurface = true;
    bool backBuffer = false;
};

// A surface the device created; null object is none.
struct RenderSurfaceHandle
{
    RenderSurfaceBase* object = nullptr;

    RenderSurfaceHandle() = default;
    explicit RenderSurfaceHandle(RenderSurfaceBase* surface) : object(surface) {}
    bool IsValid() const { return object != nullptr; }
};

// When a drawn frame reaches the screen: at the start of the next frame (0)
// or right after drawing (1).
enum GfxDevicePresentMode
{
    kGfxDevicePresentBeforeUpdate = 0,
    kGfxDevicePresentAfterDraw = 1
};

enum StereoscopicEye
{
    kStereoscopicEyeLeft = 0,
    kStereoscopicEyeRight = 1
};

// Where the device waits for its graphics jobs.
enum GfxDeviceSyncPoint
{
    kGfxDeviceSyncPointEndOfFrame = 0
};

#pragma once
// OpenGL device levels and their versions. Only the core-profile levels are
// numbered so far.

enum GfxDeviceLevelGL
{
    kGfxLevelUninitialized = 0,
    kGfxLevelCore32 = 6,
    kGfxLevelCore33 = 7,
    kGfxLevelCore40 = 8,
    kGfxLevelCore41 = 9,
    kGfxLevelCore42 = 10,
    kGfxLevelCore43 = 11,
    kGfxLevelCore44 = 12,
    kGfxLevelCore45 = 13,
    kGfxLevelCoreFirst = kGfxLevelCore32,
    kGfxLevelCoreLast = kGfxLevelCore45,
};

namespace gl
{
    struct GfxLevelDesc
    {
        int major;
        int minor;
    };

    // 0.0 for a level without a version.
    GfxLevelDesc GetLevelDesc(GfxDeviceLevelGL level);
    // kGfxLevelUninitialized for a version without a level (every ES version so far).
    GfxDeviceLevelGL GetDeviceLevel(int major, int minor, bool es);
}

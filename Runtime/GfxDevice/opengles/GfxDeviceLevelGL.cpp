#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"

namespace
{
    const gl::GfxLevelDesc kCoreLevels[] = {
        { 3, 2 }, { 3, 3 }, { 4, 0 }, { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 },
    };
}

namespace gl
{
    GfxLevelDesc GetLevelDesc(GfxDeviceLevelGL level)
    {
        if (level < kGfxLevelCoreFirst || level > kGfxLevelCoreLast)
            return GfxLevelDesc { 0, 0 };
        return kCoreLevels[level - kGfxLevelCoreFirst];
    }

    GfxDeviceLevelGL GetDeviceLevel(int major, int minor, bool es)
    {
        if (es)
            return kGfxLevelUninitialized;
        for (int level = kGfxLevelCoreFirst; level <= kGfxLevelCoreLast; ++level)
        {
            const GfxLevelDesc& desc = kCoreLevels[level - kGfxLevelCoreFirst];
            if (desc.major == major && desc.minor == minor)
                return static_cast<GfxDeviceLevelGL>(level);
        }
        return kGfxLevelUninitialized;
    }
}

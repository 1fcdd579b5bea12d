#include "Runtime/Shaders/GraphicsCaps.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

core::string GraphicsCaps::CheckGPUSupported() const
{
    // Without a device there is nothing to judge.
    if (!IsGfxDevice())
        return core::string();
    return CheckGPUSupported(GetGfxDevice().GetRenderer());
}

core::string GraphicsCaps::CheckGPUSupported(GfxDeviceRenderer renderer) const
{
    const char* const name = deviceName.c_str();
    if (!hasLinearRendering && GetActiveColorSpace() == kLinearColorSpace)
    {
        if (renderer == kGfxRendererNull)
            return core::string();
        return Format("Your GPU (%s) or driver doesn't support linear rendering", name);
    }

    const int version = gles.majorVersion * 10 + gles.minorVersion;
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x)
    {
        int required = 0;
        const char* requiredName = nullptr;
        switch (gles.featureLevel)
        {
            case 1: required = 20; requiredName = "2.0"; break;
            case 2:
                if (version == 0)
                    return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", name);
                required = 30;
                requiredName = "3.0";
                break;
            case 3:
            case 4: required = 31; requiredName = "3.1"; break;
            case 5: required = 32; requiredName = "3.2"; break;
            default: return core::string();
        }
        if (version >= required)
            return core::string();
        return Format("OpenGL ES %s is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", requiredName, name,
            gles.majorVersion, gles.minorVersion);
    }
    if (renderer == kGfxRendererOpenGLCore && version < 32)
        return Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", name, gles.majorVersion,
            gles.minorVersion);
    return core::string();
}

#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include "PlatformDependent/Linux/SDLGLContext.h"

ApiGLES gGL;

namespace
{
    gles::FramebufferGLES gFramebuffer;
}

gles::FramebufferGLES& gles::GetFramebufferGLES()
{
    return gFramebuffer;
}

bool ApiGLES::Load()
{
    void* const context = GetCurrentNativeGLContext();
    if (context == nullptr)
        return false;
    if (context == m_LoadedFor)
        return true;
    m_BindFramebuffer = reinterpret_cast<BindFramebufferFunction>(GetNativeGLProcAddress("glBindFramebuffer"));
    m_BlitFramebuffer = reinterpret_cast<BlitFramebufferFunction>(GetNativeGLProcAddress("glBlitFramebuffer"));
    m_ClearColor = reinterpret_cast<ClearColorFunction>(GetNativeGLProcAddress("glClearColor"));
    m_ClearDepth = reinterpret_cast<ClearDepthFunction>(GetNativeGLProcAddress("glClearDepth"));
    m_ClearStencil = reinterpret_cast<ClearStencilFunction>(GetNativeGLProcAddress("glClearStencil"));
    m_Clear = reinterpret_cast<ClearFunction>(GetNativeGLProcAddress("glClear"));
    const bool complete = m_BindFramebuffer && m_BlitFramebuffer && m_ClearColor && m_ClearDepth && m_ClearStencil && m_Clear;
    m_LoadedFor = complete ? context : nullptr;
    return complete;
}

void ApiGLES::BindFramebuffer(uint32_t target, uint32_t framebuffer)
{
    if (!Load())
        return;
    m_BindFramebuffer(target, framebuffer);
    if (target == kGLReadFramebuffer || target == kGLFramebuffer)
        gFramebuffer.readFramebuffer = framebuffer;
    if (target == kGLDrawFramebuffer || target == kGLFramebuffer)
        gFramebuffer.drawFramebuffer = framebuffer;
}

void ApiGLES::BlitFramebuffer(int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1,
    uint32_t mask, uint32_t filter)
{
    if (Load())
        m_BlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

void ApiGLES::Clear(uint32_t mask, const float color[4], float depth, int stencil)
{
    if (!Load())
        return;
    m_ClearColor(color[0], color[1], color[2], color[3]);
    m_ClearDepth(depth);
    m_ClearStencil(stencil);
    m_Clear(mask);
}

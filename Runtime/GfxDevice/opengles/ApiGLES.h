#pragma once
// The GL calls the engine makes outside the device's own rendering: the
// framebuffer bind, blit and clear of the screen's present step. Entry points
// are looked up from the current context on first use; with no context
// current every call does nothing.

#include <stdint.h>

enum
{
    kGLReadFramebuffer = 0x8CA8,
    kGLDrawFramebuffer = 0x8CA9,
    kGLFramebuffer = 0x8D40,
    kGLColorBufferBit = 0x4000,
    kGLDepthBufferBit = 0x0100,
    kGLStencilBufferBit = 0x0400,
    kGLNearest = 0x2600,
    kGLLinear = 0x2601
};

class ApiGLES
{
public:
    // False when no context is current or an entry point is missing.
    bool Load();
    void BindFramebuffer(uint32_t target, uint32_t framebuffer);
    void BlitFramebuffer(int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1,
        uint32_t mask, uint32_t filter);
    // Clears the bound draw framebuffer's buffers in mask to the values.
    void Clear(uint32_t mask, const float color[4], float depth, int stencil);

private:
    typedef void (*BindFramebufferFunction)(uint32_t, uint32_t);
    typedef void (*BlitFramebufferFunction)(int, int, int, int, int, int, int, int, uint32_t, uint32_t);
    typedef void (*ClearColorFunction)(float, float, float, float);
    typedef void (*ClearDepthFunction)(double);
    typedef void (*ClearStencilFunction)(int);
    typedef void (*ClearFunction)(uint32_t);

    void* m_LoadedFor = nullptr; // the native context the entry points came from
    BindFramebufferFunction m_BindFramebuffer = nullptr;
    BlitFramebufferFunction m_BlitFramebuffer = nullptr;
    ClearColorFunction m_ClearColor = nullptr;
    ClearDepthFunction m_ClearDepth = nullptr;
    ClearStencilFunction m_ClearStencil = nullptr;
    ClearFunction m_Clear = nullptr;
};

// The calls through the main thread's context.
extern ApiGLES gGL;

namespace gles
{
    // The framebuffers bound through gGL: 0 is the window's.
    struct FramebufferGLES
    {
        uint32_t readFramebuffer = 0;
        uint32_t drawFramebuffer = 0;
    };

    FramebufferGLES& GetFramebufferGLES();
}

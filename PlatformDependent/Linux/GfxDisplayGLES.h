#pragma once
// The presentation object of one secondary display for the GL device: a
// full-screen window of its own on that display and a GL context drawing
// into it. The GL device's display manager activates it for a display of
// the table that is available and not the primary one, and presents it
// every frame.

#include <stdint.h>

struct DisplayDevice;
struct GraphicsContextGL;
class GfxDevice;

class GfxDisplayGLES
{
public:
    GfxDisplayGLES() {}
    // Destroys the context; the window is left to the window system's shut-down.
    ~GfxDisplayGLES();

    // Once per display: a window of the record's rendering size centred on
    // display index (full screen unless it is display 0) and a context at
    // the device's GL level. False without a window or a context; true at
    // once when the window exists.
    bool Activate(DisplayDevice* record, unsigned index);
    // Makes the context current and swaps the window's buffers; nothing
    // before a window exists.
    void Present(GfxDevice& device);

    int32_t GetDisplayNumber() const { return m_Display; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void* GetWindow() const { return m_Window; }
    GraphicsContextGL* GetContext() const { return m_Context; }

    GfxDisplayGLES(const GfxDisplayGLES&) = delete;
    GfxDisplayGLES& operator=(const GfxDisplayGLES&) = delete;

private:
    int32_t m_Display = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    GraphicsContextGL* m_Context = nullptr;
    void* m_Window = nullptr;
};

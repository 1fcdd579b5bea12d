#include "PlatformDependent/Linux/GfxDisplayGLES.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "PlatformDependent/Linux/SDLGLContext.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"

GfxDisplayGLES::~GfxDisplayGLES()
{
    if (m_Window != nullptr && m_Context != nullptr)
        DestroyContextGL(m_Context, false);
}

bool GfxDisplayGLES::Activate(DisplayDevice* record, unsigned index)
{
    if (m_Window != nullptr)
        return true;
    m_Display = int32_t(index);
    m_Width = record->renderingWidth;
    m_Height = record->renderingHeight;
    m_Window = CreateNativeWindow("", m_Width, m_Height, int(index), index != 0);
    if (m_Window == nullptr)
        return false;
    m_Context = MakeGLContextForWindow(GetMasterContextLevel(), m_Window, false);
    return m_Context != nullptr;
}

void GfxDisplayGLES::Present(GfxDevice&)
{
    if (m_Window == nullptr)
        return;
    // Only this display's buffers: the main screen's present steps are not
    // this window's.
    ActivateGraphicsContext(m_Context, true, 0);
    SwapNativeBuffers(m_Window);
}

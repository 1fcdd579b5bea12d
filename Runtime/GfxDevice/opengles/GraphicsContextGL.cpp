#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"

#include "PlatformDependent/Linux/SDLGLContext.h"
#include "Runtime/Logging/LogConsole.h"

namespace
{
    GraphicsContextGL* gMainContext = nullptr;
    GraphicsContextGL* gMasterContext = nullptr;
    GfxDeviceLevelGL gMasterLevel = kGfxLevelUninitialized;
}

GraphicsContextGL* GetMainGraphicsContext() { return gMainContext; }
void SetMainGraphicsContext(GraphicsContextGL* context) { gMainContext = context; }

GraphicsContextGL* GetMasterGraphicsContext() { return gMasterContext; }
bool IsMasterGraphicsContextValid() { return gMasterContext != nullptr && gMasterContext->context != nullptr; }
void AssignMasterGraphicsContextGL(GraphicsContextGL* context) { gMasterContext = context; }
void SetMasterContextLevel(GfxDeviceLevelGL level) { gMasterLevel = level; }
GfxDeviceLevelGL GetMasterContextLevel() { return gMasterLevel; }

void CleanupMasterContext()
{
    if (!gMasterContext)
        return;
    if (gMainContext == gMasterContext)
        gMainContext = nullptr;
    DestroyNativeGLContext(gMasterContext->context);
    delete gMasterContext;
    gMasterContext = nullptr;
    gMasterLevel = kGfxLevelUninitialized;
}

bool ActivateGraphicsContext(GraphicsContextGL* context, bool, int)
{
    if (context != nullptr && context->context != nullptr && SetCurrentNativeGLContext(context->window, context->context))
        return true;
    printf_console("GLContext: failed to activate %p\n", static_cast<void*>(context));
    return false;
}

void PresentContextGL(GraphicsContextGL* context)
{
    if (context && context->window)
        SwapNativeBuffers(context->window);
}

void DestroyContextGL(GraphicsContextGL*& context, bool)
{
    if (context == nullptr || context == gMasterContext)
        return;
    if (gMainContext == context)
        gMainContext = gMasterContext;
    if (context->context != nullptr)
        DestroyNativeGLContext(context->context);
    delete context;
    context = nullptr;
}

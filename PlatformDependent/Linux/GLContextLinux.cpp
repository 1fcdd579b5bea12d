#include "PlatformDependent/Linux/GLContextLinux.h"

#include "PlatformDependent/Linux/SDLGLContext.h"
#include "Runtime/GfxDevice/opengles/GraphicsContextGL.h"
#include "Runtime/Shaders/GraphicsCaps.h"

// No graphics device exists yet, so there is no thread ownership to take and
// no GL work to submit or clear; those steps join when the device lands.
namespace
{
    void* gWindow = nullptr;
    bool gBatchMode = false;
}

void SetWindow(void* window) { gWindow = window; }
void SetGraphicsBatchMode(bool batchMode) { gBatchMode = batchMode; }

void SetupDefaultContextState(GraphicsContextGL&, bool)
{
    void* const window = GetCurrentNativeWindow();
    void* const context = GetCurrentNativeGLContext();
    SetCurrentNativeGLContext(window, context);
}

GraphicsContextGL* MakeGLContextForWindow(GfxDeviceLevelGL, void* window, bool threaded)
{
    GraphicsContextGL* record = new GraphicsContextGL();
    record->context = CreateNativeGLContext(window);
    if (!record->context)
    {
        delete record;
        return nullptr;
    }
    record->window = window;
    SetupDefaultContextState(*record, threaded);
    return record;
}

GraphicsContextGL* MakeMasterGLContext(GfxDeviceLevelGL level, void* window)
{
    GraphicsContextGL* context = MakeGLContextForWindow(level, window, false);
    if (context)
    {
        AssignMasterGraphicsContextGL(context);
        SetMasterContextLevel(GetActualGLLevel());
    }
    return context;
}

void SetSyncToVBL(GraphicsContextGL* context, int vSyncCount)
{
    if (!context)
        return;
    const int largest = GetGraphicsCaps().maxVSyncCount;
    SetSwapInterval(vSyncCount < largest ? vSyncCount : largest);
}

bool ContextGLES::IsValid() { return IsMasterGraphicsContextValid(); }
void ContextGLES::Destroy() { CleanupMasterContext(); }

bool ContextGLES::HandleInvalidState(bool* lost)
{
    *lost = false;
    return true;
}

bool ContextGLES::Acquire()
{
    GraphicsContextGL* main = GetMainGraphicsContext();
    if (!main || !main->context)
        return false;
    return SetCurrentNativeGLContext(main->window, main->context);
}

// Only a threaded device hands its context between threads; none exists yet.
void ContextGLES::Release()
{
}

void ContextGLES::Present()
{
    PresentContextGL(GetMainGraphicsContext());
}

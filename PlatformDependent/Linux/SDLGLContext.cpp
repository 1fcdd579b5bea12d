#include "PlatformDependent/Linux/SDLGLContext.h"

#include "Runtime/Logging/LogConsole.h"

#include <SDL.h>

namespace
{
    void (*gAttemptHook)(int major, int minor) = nullptr;

    SDL_GLContext TryCreateContext(SDL_Window* window)
    {
        if (gAttemptHook)
        {
            int major = 0, minor = 0;
            SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
            SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
            gAttemptHook(major, minor);
        }
        return SDL_GL_CreateContext(window);
    }
}

void SetNativeGLContextAttemptHook(void (*hook)(int major, int minor))
{
    gAttemptHook = hook;
}

void SetupAttributes(bool stereo)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    if (stereo)
        SDL_GL_SetAttribute(SDL_GL_STEREO, 1);
}

void SetRequestedGLLevel(GfxDeviceLevelGL level)
{
    if (level < kGfxLevelCoreFirst || level > kGfxLevelCoreLast)
        level = kGfxLevelCoreLast;
    const gl::GfxLevelDesc desc = gl::GetLevelDesc(level);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, desc.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desc.minor);
}

GfxDeviceLevelGL GetActualGLLevel()
{
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    return gl::GetDeviceLevel(major, minor, false);
}

void* CreateNativeGLContext(void* window)
{
    SDL_Window* const target = static_cast<SDL_Window*>(window);
    const SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = TryCreateContext(target);
    while (context == nullptr)
    {
        const GfxDeviceLevelGL level = GetActualGLLevel();
        // An unknown version counts as the lowest too, so the chain always ends.
        if (level <= kGfxLevelCoreFirst)
        {
            printf_console("Unable to find a supported OpenGL core profile\n");
            return nullptr;
        }
        SetRequestedGLLevel(static_cast<GfxDeviceLevelGL>(level - 1));
        context = TryCreateContext(target);
    }
    SDL_GL_MakeCurrent(target, previous);
    return context;
}

void DestroyNativeGLContext(void* context) { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }

bool SetCurrentNativeGLContext(void* window, void* context)
{
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
}

void* GetCurrentNativeGLContext() { return SDL_GL_GetCurrentContext(); }
void* GetCurrentNativeWindow() { return SDL_GL_GetCurrentWindow(); }
void SwapNativeBuffers(void* window) { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }
bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }
void* GetNativeGLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

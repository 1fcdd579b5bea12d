#pragma once
// GL attributes and native GL contexts through SDL2, as opaque pointers.

#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"

void SetupAttributes(bool stereo);
// Core profile at the level's version; a level outside the core range asks for the highest.
void SetRequestedGLLevel(GfxDeviceLevelGL level);
GfxDeviceLevelGL GetActualGLLevel();
// Steps down from the requested version to OpenGL 3.2; null when none works.
void* CreateNativeGLContext(void* window);
void DestroyNativeGLContext(void* context);
bool SetCurrentNativeGLContext(void* window, void* context);
void* GetCurrentNativeGLContext();
void* GetCurrentNativeWindow();
void SwapNativeBuffers(void* window);
bool SetSwapInterval(int interval);
void* GetNativeGLProcAddress(const char* name);

// Called with the version of every context creation attempt (tests watch the
// step-down through it); null for none.
void SetNativeGLContextAttemptHook(void (*hook)(int major, int minor));

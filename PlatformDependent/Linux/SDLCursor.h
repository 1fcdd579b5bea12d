#pragma once
// Cursors, surfaces and the simple 2D renderer through SDL2, as opaque pointers.

void ShowCursor(bool show);
// True when relative mouse mode changed as asked.
bool LockCursor(bool lock);
bool ConfineCursor(bool confine, void* window);
void* CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch, unsigned rmask, unsigned gmask, unsigned bmask, unsigned amask);
void* CreateColorCursor(void* surface, int hotX, int hotY);
void* GetNativeCursor();
void SetNativeCursor(void* cursor);
void ShowNativeCursor(int toggle);
void FreeNativeCursor(void* cursor);
void* CreateNativeRenderer(void* window);
void SetNativeRendererDrawColor(void* renderer, int r, int g, int b, int a);
void NativeRenderClear(void* renderer);
void NativeRenderPresent(void* renderer);

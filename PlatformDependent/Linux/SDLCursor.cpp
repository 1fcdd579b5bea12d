#include "PlatformDependent/Linux/SDLCursor.h"

#include <SDL.h>

void ShowCursor(bool show) { SDL_ShowCursor(show ? 1 : 0); }
bool LockCursor(bool lock) { return SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) == 0; }

bool ConfineCursor(bool confine, void* window)
{
    SDL_SetWindowGrab(static_cast<SDL_Window*>(window), confine ? SDL_TRUE : SDL_FALSE);
    return true;
}

void* CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch, unsigned rmask, unsigned gmask, unsigned bmask, unsigned amask)
{
    return SDL_CreateRGBSurfaceFrom(pixels, w, h, depth, pitch, rmask, gmask, bmask, amask);
}

void* CreateColorCursor(void* surface, int hotX, int hotY)
{
    return SDL_CreateColorCursor(static_cast<SDL_Surface*>(surface), hotX, hotY);
}

void* GetNativeCursor() { return SDL_GetCursor(); }
void SetNativeCursor(void* cursor) { SDL_SetCursor(static_cast<SDL_Cursor*>(cursor)); }
void ShowNativeCursor(int toggle) { SDL_ShowCursor(toggle); }
void FreeNativeCursor(void* cursor) { SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor)); }
void* CreateNativeRenderer(void* window) { return SDL_CreateRenderer(static_cast<SDL_Window*>(window), -1, 0); }

void SetNativeRendererDrawColor(void* renderer, int r, int g, int b, int a)
{
    SDL_SetRenderDrawColor(static_cast<SDL_Renderer*>(renderer), static_cast<Uint8>(r), static_cast<Uint8>(g),
        static_cast<Uint8>(b), static_cast<Uint8>(a));
}

void NativeRenderClear(void* renderer) { SDL_RenderClear(static_cast<SDL_Renderer*>(renderer)); }
void NativeRenderPresent(void* renderer) { SDL_RenderPresent(static_cast<SDL_Renderer*>(renderer)); }

#include "PlatformDependent/Linux/NativeDisplays.h"

#include <SDL.h>

namespace
{
    int SDLCount() { return SDL_GetNumVideoDisplays(); }

    int SDLBounds(int index, int* x, int* y, int* width, int* height)
    {
        SDL_Rect rect;
        const int result = SDL_GetDisplayBounds(index, &rect);
        if (result == 0)
        {
            *x = rect.x;
            *y = rect.y;
            *width = rect.w;
            *height = rect.h;
        }
        return result;
    }

    const char* SDLName(int index) { return SDL_GetDisplayName(index); }

    int SDLDesktopMode(int index, int* width, int* height, int* refreshRate)
    {
        SDL_DisplayMode mode;
        const int result = SDL_GetDesktopDisplayMode(index, &mode);
        if (result == 0)
        {
            *width = mode.w;
            *height = mode.h;
            *refreshRate = mode.refresh_rate;
        }
        return result;
    }

    int SDLDisplayForWindow(void* window) { return SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window)); }

    const NativeDisplaySource kSDLDisplays = { &SDLCount, &SDLBounds, &SDLName, &SDLDesktopMode, &SDLDisplayForWindow };
    const NativeDisplaySource* gSource = &kSDLDisplays;
}

void SetNativeDisplaySource(const NativeDisplaySource* source)
{
    gSource = source ? source : &kSDLDisplays;
}

int GetNumberOfNativeDisplays() { return gSource->count(); }

int GetNativeDisplayBounds(int index, RectT<int>* out)
{
    int x = 0, y = 0, width = 0, height = 0;
    const int result = gSource->bounds(index, &x, &y, &width, &height);
    if (result == 0)
        *out = RectT<int>(x, y, width, height);
    return result;
}

const char* GetNativeDisplayName(int index) { return gSource->name(index); }
int GetNativeDisplayIndexForWindow(void* window) { return gSource->displayForWindow(window); }

bool GetNativeDisplayResolution(int index, int* width, int* height, int* refreshRate)
{
    int w = 0, h = 0, rate = 0;
    if (gSource->desktopMode(index, &w, &h, &rate) != 0)
        return false;
    *width = w;
    *height = h;
    *refreshRate = rate;
    return true;
}

bool GetDisplayOffset(int index, int* x, int* y)
{
    int left = 0, top = 0, width = 0, height = 0;
    if (gSource->bounds(index, &left, &top, &width, &height) != 0)
        return false;
    *x = left;
    *y = top;
    return true;
}

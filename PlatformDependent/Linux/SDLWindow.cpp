#include "PlatformDependent/Linux/SDLWindow.h"

#include "PlatformDependent/Linux/LoadPng.h"

#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>

namespace
{
    const Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;

    // A missing or corrupt icon leaves the window without one.
    void SetIconFromPng(SDL_Window* window, const char* iconPath)
    {
        FILE* file = fopen(iconPath, "rb");
        if (!file)
            return;
        unsigned char* pixels = nullptr;
        char* mask = nullptr;
        unsigned width = 0, height = 0, stride = 0;
        const bool decoded = LoadPng(file, &pixels, &mask, &width, &height, &stride, false);
        fclose(file);
        if (!decoded)
            return;
        free(mask);
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels, static_cast<int>(width), static_cast<int>(height), 32,
                static_cast<int>(stride), 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000))
        {
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
        free(pixels);
    }

    // A full-screen window must stay when focus moves to another display.
    void SetWindowHints()
    {
        SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0");
    }
}

void* CreateMainPlayerWindow(const char* title, const char* iconPath, int x, int y, int w, int h, bool fullscreen, bool resizable)
{
    SetWindowHints();
    if (x == 0 && y == 0)
        x = y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = kWindowFlags;
    if (resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window && iconPath)
        SetIconFromPng(window, iconPath);
    return window;
}

void* CreateNativeWindow(const char* title, int w, int h)
{
    SetWindowHints();
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, kWindowFlags);
}

void* CreateNativeWindow(const char* title, int w, int h, int display, bool fullscreen)
{
    SetWindowHints();
    const int position = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    return SDL_CreateWindow(title, position, position, w, h, fullscreen ? kWindowFlags | SDL_WINDOW_FULLSCREEN_DESKTOP : kWindowFlags);
}

void DestroyWindow(void* window) { SDL_DestroyWindow(static_cast<SDL_Window*>(window)); }
void RaiseWindow(void* window) { SDL_RaiseWindow(static_cast<SDL_Window*>(window)); }

int GetWindowDisplayIndex(void* window)
{
    return window != nullptr ? SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window)) : -1;
}
void RestoreWindow(void* window) { SDL_RestoreWindow(static_cast<SDL_Window*>(window)); }
void SetWindowSize(void* window, int w, int h) { SDL_SetWindowSize(static_cast<SDL_Window*>(window), w, h); }
void GetWindowSize(void* window, int* w, int* h) { SDL_GetWindowSize(static_cast<SDL_Window*>(window), w, h); }

bool IsWindowMaximized(void* window)
{
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MAXIMIZED) != 0;
}

void SetWindowFullscreen(void* window, bool fullscreen)
{
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void EnableScreenSaver(bool enable)
{
    if (enable)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void WarpPointer(void* window, int x, int y) { SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window), x, y); }
const char* GetNativeKeyName(int key) { return SDL_GetKeyName(static_cast<SDL_Keycode>(key)); }

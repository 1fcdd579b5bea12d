#pragma once
// The window system's own handles of a window, for the Vulkan device's surface.

#include <stdint.h>

enum SystemWindowKind
{
    kSystemWindowNone = 0,
    kSystemWindowX11 = 1,
    kSystemWindowWayland = 2, // understood by the Vulkan device; never produced here
};

struct SystemWindowInfo
{
    int32_t kind = kSystemWindowNone;
    void* display = nullptr;
    uint64_t x11Window = 0;
    void* waylandSurface = nullptr;
};

// Kind none, with a console message, for a window system other than X11.
SystemWindowInfo GetSystemWindowInfo(void* window);

#include "PlatformDependent/Linux/SystemWindowInfo.h"

#include "Runtime/Logging/LogConsole.h"

#include <SDL.h>
#include <SDL_syswm.h>

SystemWindowInfo GetSystemWindowInfo(void* window)
{
    SystemWindowInfo result;
    SDL_SysWMinfo info;
    // Declared as 2.0.7, the layout the fields below are read from.
    info.version.major = 2;
    info.version.minor = 0;
    info.version.patch = 7;
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info))
    {
        printf_console("Error getting system window info: %s\n", SDL_GetError());
        return result;
    }
    if (info.subsystem == SDL_SYSWM_X11)
    {
        result.kind = kSystemWindowX11;
        result.display = info.info.x11.display;
        result.x11Window = info.info.x11.window;
        return result;
    }
    printf_console("Unsupported backend %d\n", static_cast<int>(info.subsystem));
    return result;
}

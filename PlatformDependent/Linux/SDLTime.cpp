#include "PlatformDependent/Linux/SDLTime.h"

#include "Runtime/Profiler/TimeHelper.h"

#include <SDL.h>

#include <stdint.h>

double SDLTimeToOzmarTime(int sdlTimestamp)
{
    const double now = GetTimeSinceStartup();
    const uint32_t ageMilliseconds = static_cast<uint32_t>(SDL_GetTicks()) - static_cast<uint32_t>(sdlTimestamp);
    return now - ageMilliseconds / 1000.0;
}

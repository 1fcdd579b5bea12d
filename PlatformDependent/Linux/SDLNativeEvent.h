#pragma once
// The platform's native event records, handed around as void*, are SDL's
// events.

#include <SDL.h>

inline const SDL_Event& SDLEventFromNative(void* event)
{
    return *static_cast<const SDL_Event*>(event);
}

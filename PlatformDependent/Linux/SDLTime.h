#pragma once
// Event timestamps (SDL2 milliseconds since its start) to engine time.

// Seconds of engine time; a stamp in the future wraps to far in the past.
double SDLTimeToOzmarTime(int sdlTimestamp);

#pragma once
// Starting and stopping SDL2 for the player: timer, video, joysticks, haptics
// and game controllers (no audio), plus the game-controller mappings shipped
// beside the executable.

extern const char kGameControllerFile[]; // "gamecontrollerdb.txt"
extern const char kGameControllerEnvironmentVariable[]; // "SDL_GAMECONTROLLERCONFIG"

// True when SDL2 started; the mapping steps run either way, unreported.
bool InitializeSDL();
void ShutdownSDL();

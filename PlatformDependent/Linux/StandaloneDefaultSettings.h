#pragma once
// The resolution and full-screen mode a windowed player requests once its
// window exists: the game's defaults, the choice remembered from earlier
// runs (trusted only while the game's defaults are those it was remembered
// under) and the command line, whose values are already in the preferences.

#include "Runtime/Graphics/ScreenManager.h"

// The game's defaults from its player settings.
struct StandaloneScreenDefaults
{
    int fullscreenMode;
    int width;
    int height;
    bool nativeResolution;
};

struct StandaloneScreenChoice
{
    int width;
    int height;
    FullscreenMode mode;
};

// The request over the remembered preference keys: what
// SwitchToStandaloneDefaultSettings asks the screen manager for.
StandaloneScreenChoice ChooseStandaloneScreenSettings(const StandaloneScreenDefaults& defaults, const Resolution& system,
    bool resolutionFromCommandLine, bool fullscreenFromCommandLine);

// True when the screen manager applied the request.
bool SwitchToStandaloneDefaultSettings(bool resolutionFromCommandLine, bool fullscreenFromCommandLine);

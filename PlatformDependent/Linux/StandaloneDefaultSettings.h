#pragma once
// The resolution and full-screen mode a windowed player requests once its
// window exists: the game's defaults, the choice remembered from earlier
// runs (trusted only while the game's defaults are those it was remembered
// under) and the command line, whose values are already in the preferences.

// True when the screen manager applied the request.
bool SwitchToStandaloneDefaultSettings(bool resolutionFromCommandLine, bool fullscreenFromCommandLine);

#pragma once
// The start-up splash screen. This build shows none, so it counts as
// finished and faded from the first frame.

bool IsSplashScreenFinished();
bool IsSplashScreenFadeComplete();
// Draws the splash over the frame; fading: its fade is still under way.
void DrawSplashScreen(bool fading);

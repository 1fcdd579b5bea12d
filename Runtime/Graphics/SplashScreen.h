#pragma once
// The start-up splash screen. This build shows none, so it counts as
// finished and faded from the first frame.

// The player settings ask for the splash ("m_ShowOzmarSplashScreen");
// false without them.
bool GetShouldShowSplashScreen();
// Start the splash and its closing fade: nothing shows, so there is
// nothing to start.
void BeginSplashScreen(bool fromScript);
void BeginSplashScreenFade();

bool IsSplashScreenFinished();
bool IsSplashScreenFadeComplete();
// Draws the splash over the frame; fading: its fade is still under way.
void DrawSplashScreen(bool fading);

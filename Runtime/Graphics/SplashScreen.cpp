#include "Runtime/Graphics/SplashScreen.h"

#include "Runtime/Misc/PlayerSettings.h"

bool GetShouldShowSplashScreen()
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetSplashScreenSettings().GetShowOzmarSplashScreen();
}

void BeginSplashScreen(bool fromScript)
{
    (void)fromScript;
}

void BeginSplashScreenFade()
{
}

bool IsSplashScreenFinished()
{
    return true;
}

bool IsSplashScreenFadeComplete()
{
    return true;
}

void DrawSplashScreen(bool fading)
{
    (void)fading;
}

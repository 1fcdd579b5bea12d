#pragma once
// The screen switches of the player's command line: full screen, size,
// quality level and monitor. Read once at start-up, before the data folder
// is known; the window settings merge them over the stored preferences.

#include "Runtime/Core/Containers/String.h"

struct PlayerScreenOverrides
{
    // -1 each where the switch was not given or its value was refused.
    int fullscreen = -1; // 0 windowed, any other value full screen
    int width = -1;
    int height = -1;
    int quality = -1;
    int displayIndex = -1; // counted from 0
    // What "Screenmanager Fullscreen mode" is set to at once: 3 for a
    // windowed override, 1 for a full-screen one, -1 for none.
    int fullscreenPreference = -1;
};

// The first value of a switch (name without "-"), "" when it has none.
typedef core::string (*SwitchValueFunction)(const core::string& name);

// "screen-fullscreen", "screen-width" (above 299), "screen-height" (above
// 199), "screen-quality" (a level name or a number not below 0) and
// "monitor" (counted from 1). A switch without value changes nothing.
PlayerScreenOverrides ReadPlayerScreenOverrides(SwitchValueFunction firstValue);

// "fastest" to "fantastic" in any case as 0 to 5, else the text as a
// number; -1 for a negative one.
int ParseScreenQuality(const core::string& text);

// The start-up's quality override once the graphics device exists: a level
// not below 0 becomes the current one at once (a change of anti-aliasing or
// vertical sync sets the screen up again); -1, or no quality settings,
// changes nothing.
void ApplyScreenQualityOverride(int level);

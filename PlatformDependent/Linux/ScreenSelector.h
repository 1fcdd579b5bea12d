#pragma once
// The launch-time configuration dialog: a separate library in the data
// folder's Plugins/x86_64 that lets the player pick resolution, window mode,
// display and quality level before the window opens. Every choice goes to
// the player preferences, where start-up and the screen manager find it.

#include "PlatformDependent/Linux/ScreenSelectorCallbacks.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/dynamic_array.h"

// Shows the dialog when the player settings ask for it (always, or only with
// "-show-screen-selector" on the command line) and returns once it closed.
// Loader failures are logged and skip the dialog. Always true.
bool DisplayScreenSelectorIfNecessary();

// The library's path below a data folder.
core::string GetScreenSelectorLibraryPath(const core::string& dataFolder);

// The callbacks handed to the library.
ScreenSelectorResolutionList* GetResolutions(int display);
void GetSelectedResolution(int* width, int* height, bool* windowed);
void SetSelectedResolution(int width, int height, bool windowed);
ScreenSelectorNameList* GetQualityLevels();
int GetSelectedQualityLevel();
void SetSelectedQualityLevel(int level);
ScreenSelectorNameList* GetDisplays();
int GetSelectedDisplay();
void SetSelectedDisplay(int display);

// The list GetSelectedResolution snaps to: after the per-display lists are
// filled, the last display's offered resolutions.
dynamic_array<Resolution>& GetScreenSelectorResolutions();
// Fills the per-display resolution lists from the displays' desktop modes.
void GenerateScreenSelectorResolutions();
// Frees the lists kept for the library.
void CleanupScreenSelectorLists();

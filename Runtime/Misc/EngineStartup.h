#pragma once
// Engine initialisation in two stages, from a run-time initialised process
// to the point where the first scene can load: without graphics (connection,
// jobs, type registry, serialized-file support, managers, modules, input,
// player-loop registrations, the first settings managers), then with
// graphics (the device, shaders, built-in resources, the remaining global
// managers). Main thread. Failures are printed to the console and answered
// with false.

#include "Runtime/Core/Containers/String.h"

// The process entry passes the data folder for both.
bool PlayerInitEngineNoGraphics(const core::string& dataFolder, const core::string& resourcesFolder);
// Always true. Runs once per process.
bool InitializeEngineNoGraphics();

bool PlayerInitEngineGraphics(bool batchMode);
// True at once when the graphics stage is up already.
bool InitializeEngineGraphics(bool batchMode);

// After the first scene: announces the pause state ("OnApplicationPause"
// true exactly when paused) and the focus again; a player connection that
// allows debugging makes the player run in the background.
void PlayerInitState();

// Set by a successful InitializeEngineGraphics; the graphics clean-up clears it.
bool IsEngineGraphicsInitialized();
void ClearEngineGraphicsInitialized();

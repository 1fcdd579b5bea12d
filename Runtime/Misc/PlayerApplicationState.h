#pragma once
// The player's application state as scripts see it: running or paused,
// focused or not, allowed to run in the background. The input back-end turns
// the window's focus events into SetPlayerFocus and SetPlayerPause; the main
// loop turns a pause request (1) into the paused state (2). Main thread.

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/PlayerLoop.h"

// Sent to every active game object: "OnApplicationPause" and
// "OnApplicationFocus" with a bool, "OnApplicationQuit" without argument.
extern MessageIdentifier kPlayerPauseMessage;
extern MessageIdentifier kPlayerFocusMessage;
extern MessageIdentifier kPlayerQuitMessage;

// Ignored while paused for a pause request, for the current state and
// before the build settings exist. States 0 and 2 are announced when notify
// is set (the playerPaused callbacks, then "OnApplicationPause"); a request
// (1) never is. Audio and the director hear of any state but running; the
// screen manager's cursor lock is held until the player runs again, which
// resets input.
void SetPlayerPause(PlayerPause pause, bool notify);

// force announces an unchanged state again. Losing focus resets input and
// holds the screen manager's cursor lock until focus returns.
void SetPlayerFocus(bool focused, bool force);
// Initially true.
bool IsPlayerFocused();

// The player settings' runInBackground; false without player settings.
bool GetPlayerSettingsRunInBackground();
// Turning it on resumes a paused player at once.
void SetPlayerSettingsRunInBackground(bool runInBackground);
// The setting, or true when the frame debugger or a VR device asks for it;
// false without player settings.
bool GetPlayerShouldRunInBackground();

#pragma once
// The input back-end: which input paths the player feeds (the legacy input
// manager, the native input system), fixed by InputInit from the player
// settings, the pointer state the window events fill, the entries the rest
// of the engine calls around focus, pause, resolution changes and shut-down,
// and the pump of the window system's events. Of those events the quit
// request and the window's own events are handled; keys, the pointer,
// touches, joysticks and the native input system's reports come with the
// devices. Main thread.

#include "Runtime/Math/Vector2.h"

struct MouseInputState
{
    Vector2f position = Vector2f(0, 0); // bottom-left origin
    Vector2f positionForInputManager = Vector2f(0, 0);
    Vector2f motion = Vector2f(0, 0);
    float scrollVertical = 0;
    float scrollHorizontal = 0;
};

// In the engine start-up without graphics, before the player settings have
// loaded, and again by the process entry once they have: a switch the
// settings turn off stays off.
void InputInit();

// Once per main-loop pass, before a frame: handles every waiting event of
// the window system.
void InputProcess();
// One event record (GetSizeOfNativeEvent bytes). While the player is paused
// only the window's own events count; the rest, quit included, are dropped.
void ProcessEvent(void* event);

// True unless the player settings turn the legacy input manager off.
bool IsOldInputEnabled();
// True once the player settings turn the native back-ends on.
bool IsNewInputEnabled();
MouseInputState& GetMouseInputState();

// Clears the current input state: the pointer's accumulated motion and, on
// the legacy path, the input manager's axes.
void ResetInput();
// The reset a player does when it resumes from a pause: the same as ResetInput.
void ResetInputAfterPause();
// At player clean-up, before the engine is torn down: stops the device
// back-ends; with none in the build there is nothing to stop.
void InputShutdown();

#pragma once
// The input back-end's entries the rest of the engine calls around focus,
// pause, resolution changes and shut-down. The platform's mouse and device
// back-ends are not in the build yet: the reset clears what the input
// manager holds, and the shut-down has no device to hand over. Main thread.

// Clears the current input state: the input manager's axes.
void ResetInput();
// The reset a player does when it resumes from a pause: the same as ResetInput.
void ResetInputAfterPause();
// At player clean-up, before the engine is torn down: stops the device
// back-ends; with none in the build there is nothing to stop.
void InputShutdown();

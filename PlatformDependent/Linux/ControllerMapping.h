#pragma once
// SDL2 game-controller buttons and axes as the engine's legacy joystick
// button and axis numbers. The d-pad buttons drive axes, not buttons.

// SDL button to legacy button; -1 for the d-pad and buttons without one.
int SDLControllerButtonToOzmarControllerButton(int button);
// SDL axis (or d-pad button) to legacy axis; -1 for anything else.
int SDLControllerAxisToOzmarControllerAxis(int axis);
bool IsDPad(int button);

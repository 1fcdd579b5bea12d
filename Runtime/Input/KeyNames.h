#pragma once
// Key codes 0 to 669 (keys, mouse buttons, joystick buttons) and their
// lower-case names, through which stored input settings name buttons.

#include "Runtime/Core/Containers/String.h"

enum { kKeyCodeCount = 670 };

// The code's name; empty for codes without one and outside 0 to 669.
core::string KeyToString(int key);
// The code of a name, case-sensitive; 0 for an empty or unknown name.
int StringToKey(const core::string& name);
// Button 0 to 19 of joystick 0 (any joystick) to 16; 0 otherwise.
int JoystickButtonToKey(int joystick, int button);

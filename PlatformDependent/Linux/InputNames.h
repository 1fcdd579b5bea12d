#pragma once
// Readable names of keys and joystick axes, shown where a player picks input
// bindings (the stored settings use the key names of KeyNames.h).

#include "Runtime/Core/Containers/String.h"

core::string GetNiceKeyname(int key);
core::string GetJoystickAxisName(int joystick, int axis);

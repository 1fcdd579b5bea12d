#pragma once
// The Linux input (evdev) codes behind a joystick's axes and buttons, in the
// order SDL2's Linux joystick back-end numbers them, and the usage numbers
// derived from them (SDL2 builds before 2.28 do not report these).

#include <vector>

struct JoystickInputCodes
{
    std::vector<int> axisCodes;   // absolute-axis code per axis number
    std::vector<int> buttonCodes; // key code per button number
};

// Reads the codes from an event device ("/dev/input/eventN"); false when it
// cannot be opened or queried.
bool ReadJoystickInputCodes(const char* devicePath, JoystickInputCodes& out);

// Orders the codes a device reports the way SDL2 numbers them: axes by code
// without the hat axes (those become hats), buttons from the joystick range
// upwards first, then the codes below it.
JoystickInputCodes OrderJoystickInputCodes(const std::vector<int>& absoluteCodes, const std::vector<int>& keyCodes);

// Axis numbers 0 to 31: the absolute-axis code plus 1 when the code is at
// most 23, else 0.
int AxisUsageFromInputCodes(const JoystickInputCodes& codes, int axis);
// Button numbers 0 to 31: the key code minus 287 for the joystick and gamepad
// button codes 288 to 318, else 0.
int ButtonUsageFromInputCodes(const JoystickInputCodes& codes, int button);

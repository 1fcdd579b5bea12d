#pragma once
// One configured input axis: its names, the keys or buttons driving it and,
// for joystick axes, which joystick and axis.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

enum InputAxisType
{
    kInputAxisKeyOrMouseButton = 0,
    kInputAxisMouseMovement = 1,
    kInputAxisJoystickAxis = 2
};

struct InputAxis
{
    core::string m_Name;
    core::string descriptiveName;
    core::string descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0; // 0: any joystick
    int32_t type = kInputAxisKeyOrMouseButton;
    int32_t axis = 0;

    const core::string& GetDescriptiveName(bool negative) const { return negative ? descriptiveNegativeName : descriptiveName; }
};

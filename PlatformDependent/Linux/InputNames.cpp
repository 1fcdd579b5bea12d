#include "PlatformDependent/Linux/InputNames.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Input/KeyNames.h"

core::string GetNiceKeyname(int key)
{
    switch (key)
    {
        case 323: return core::string("Left Mouse");
        case 324: return core::string("Right Mouse");
        case 325: return core::string("Middle Mouse");
        default: return KeyToString(key);
    }
}

core::string GetJoystickAxisName(int joystick, int axis)
{
    return Format("joystick %d axis %d", joystick, axis);
}

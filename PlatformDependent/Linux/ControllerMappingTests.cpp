#include "PlatformDependent/Linux/ControllerMapping.h"
#include "PlatformDependent/Linux/InputNames.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(ControllerMapping)
{
    TEST(ButtonsAxesAndDPad_MapToTheLegacyNumbers)
    {
        struct Case { int sdl; int button; int axis; bool dpad; };
        const Case cases[] = {
            { -1, -1, -1, false }, { 0, 0, 0, false }, { 1, 1, 1, false }, { 2, 2, 3, false }, { 3, 3, 4, false },
            { 4, 6, 2, false }, { 5, 8, 5, false }, { 6, 7, -1, false }, { 7, 9, -1, false }, { 8, 10, -1, false },
            { 9, 4, -1, false }, { 10, 5, -1, false }, { 11, -1, 7, true }, { 12, -1, 7, true }, { 13, -1, 6, true },
            { 14, -1, 6, true }, { 15, -1, -1, false }, { 1000, -1, -1, false },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(c.button, SDLControllerButtonToOzmarControllerButton(c.sdl));
            CHECK_EQUAL(c.axis, SDLControllerAxisToOzmarControllerAxis(c.sdl));
            CHECK_EQUAL(c.dpad, IsDPad(c.sdl));
        }
    }

    TEST(NiceKeyNames_NameTheThreeMouseButtons_AndJoystickAxesByNumber)
    {
        CHECK_EQUAL("Left Mouse", GetNiceKeyname(323));
        CHECK_EQUAL("Right Mouse", GetNiceKeyname(324));
        CHECK_EQUAL("Middle Mouse", GetNiceKeyname(325));
        CHECK_EQUAL("mouse 3", GetNiceKeyname(326));
        CHECK_EQUAL("space", GetNiceKeyname(32));
        CHECK_EQUAL("", GetNiceKeyname(0));
        CHECK_EQUAL("joystick 2 axis 7", GetJoystickAxisName(2, 7));
        CHECK_EQUAL("joystick 0 axis 0", GetJoystickAxisName(0, 0));
    }
}

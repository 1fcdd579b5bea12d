#include "Runtime/Input/KeyNames.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(KeyNames)
{
    TEST(KeyToString_NamesAndGaps)
    {
        struct Case { int key; const char* name; };
        const Case cases[] = {
            { 0, "" }, { 8, "backspace" }, { 13, "return" }, { 32, "space" }, { 33, "!" }, { 64, "@" }, { 65, "" }, { 90, "" },
            { 97, "a" }, { 126, "~" }, { 127, "delete" }, { 160, "world 0" }, { 255, "world 95" }, { 256, "[0]" },
            { 270, "[+]" }, { 271, "enter" }, { 272, "equals" }, { 273, "up" }, { 281, "page down" }, { 282, "f1" },
            { 296, "f15" }, { 297, "" }, { 299, "" }, { 300, "numlock" }, { 322, "undo" }, { 323, "mouse 0" },
            { 324, "mouse 1" }, { 329, "mouse 6" }, { 330, "joystick button 0" }, { 349, "joystick button 19" },
            { 350, "joystick 1 button 0" }, { 669, "joystick 16 button 19" }, { 670, "" }, { -1, "" },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.name, KeyToString(c.key));
    }

    TEST(StringToKey_IsExactAndRoundTripsEveryNamedCode)
    {
        CHECK_EQUAL(0, StringToKey(""));
        CHECK_EQUAL(32, StringToKey("space"));
        CHECK_EQUAL(0, StringToKey("Space"));
        CHECK_EQUAL(0, StringToKey("Escape"));
        CHECK_EQUAL(669, StringToKey("joystick 16 button 19"));
        CHECK_EQUAL(271, StringToKey("enter"));
        CHECK_EQUAL(13, StringToKey("return"));
        for (int key = 1; key < kKeyCodeCount; ++key)
        {
            const core::string name = KeyToString(key);
            if (!name.empty())
                CHECK_EQUAL(key, StringToKey(name));
        }
    }

    TEST(JoystickButtonToKey_Range)
    {
        CHECK_EQUAL(330, JoystickButtonToKey(0, 0));
        CHECK_EQUAL(350, JoystickButtonToKey(1, 0));
        CHECK_EQUAL(669, JoystickButtonToKey(16, 19));
        CHECK_EQUAL(0, JoystickButtonToKey(17, 0));
        CHECK_EQUAL(0, JoystickButtonToKey(0, 20));
        CHECK_EQUAL(0, JoystickButtonToKey(-1, 0));
    }
}

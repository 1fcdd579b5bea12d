#include "PlatformDependent/Linux/SDLKeyMap.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(SDLKeyMap)
{
    struct KeyCase
    {
        unsigned sdlCode;
        int keyCode;
        int character;
    };

    const KeyCase kKeyCases[] = {
        { 'Q', 113, 113 },
        { '[', 91, 91 },
        { 8, 8, 8 }, // backspace
        { 9, 9, 9 }, // tab
        { 13, 13, 13 }, // return
        { 27, 27, 27 }, // escape
        { 127, 127, 127 }, // delete
        { 'a', 'a', 'a' },
        { 0x40000044, 292, 292 }, // F11
        { 0x4000003A, 282, 282 }, // F1
        { 0x40000045, 293, 293 }, // F12
        { 0x40000065, 0, 0 }, // application key: no legacy code
        { 0x40000058, 271, 10 }, // keypad enter types a line feed
        { 0x40000054, 267, '/' }, // keypad divide
        { 0x40000059, 257, '1' }, // keypad 1
        { 0x40000061, 265, '9' }, // keypad 9
        { 0x40000062, 256, '0' }, // keypad 0
        { 0x40000063, 266, '.' }, // keypad period
        { 0x40000067, 272, '=' }, // keypad equals
        { 0x4000004F, 275, 275 }, // right
        { 0x40000052, 273, 273 }, // up
        { 0x40000068, 294, 294 }, // F13
        { 0x400000E0, 306, 306 }, // left ctrl
        { 0x400000E7, 309, 309 }, // right GUI
        { 0x40000101, 313, 313 }, // mode
        { 0x4000009C, 12, 12 }, // clear
        { 0x4000004C, 0, 0 }, // delete's scancode is not in the table
        { 5, 0, 0 }, // control characters below 28 other than the four
        { 300, 0, 0 }, // a plain code above ASCII
    };

    TEST(KeyAndCharacterMaps_FollowTheTable)
    {
        for (const KeyCase& key : kKeyCases)
        {
            CHECK_EQUAL(key.keyCode, MapSDL2ToSDL1KeyCode(key.sdlCode));
            CHECK_EQUAL(key.character, GetCharacterFromSDL2Code(key.sdlCode));
        }
    }
}

#include "PlatformDependent/Linux/SDLKeyMap.h"

namespace
{
    // SDL2 gives keys without a character their scancode with bit 30 set.
    const unsigned kScancodeBit = 0x40000000u;

    struct ScancodeRange
    {
        unsigned first;
        unsigned last;
        int firstKey; // key code of `first`; the range counts up from it
    };

    // Ranges of consecutive scancodes with consecutive key codes, and single keys.
    const ScancodeRange kScancodeRanges[] = {
        { 0x39, 0x39, 301 }, // caps lock
        { 0x3A, 0x45, 282 }, // F1 to F12
        { 0x46, 0x46, 316 }, // print screen
        { 0x47, 0x47, 302 }, // scroll lock
        { 0x48, 0x48, 19 }, // pause
        { 0x49, 0x49, 277 }, // insert
        { 0x4A, 0x4A, 278 }, // home
        { 0x4B, 0x4B, 280 }, // page up
        { 0x4D, 0x4D, 279 }, // end
        { 0x4E, 0x4E, 281 }, // page down
        { 0x4F, 0x4F, 275 }, // right
        { 0x50, 0x50, 276 }, // left
        { 0x51, 0x51, 274 }, // down
        { 0x52, 0x52, 273 }, // up
        { 0x53, 0x53, 300 }, // num lock
        { 0x54, 0x58, 267 }, // keypad divide, multiply, minus, plus, enter
        { 0x59, 0x61, 257 }, // keypad 1 to 9
        { 0x62, 0x62, 256 }, // keypad 0
        { 0x63, 0x63, 266 }, // keypad period
        { 0x66, 0x66, 320 }, // power
        { 0x67, 0x67, 272 }, // keypad equals
        { 0x68, 0x6A, 294 }, // F13 to F15
        { 0x75, 0x75, 315 }, // help
        { 0x76, 0x76, 319 }, // menu
        { 0x7A, 0x7A, 322 }, // undo
        { 0x9A, 0x9A, 317 }, // sysreq
        { 0x9C, 0x9C, 12 }, // clear
        { 0xE0, 0xE0, 306 }, // left ctrl
        { 0xE1, 0xE1, 304 }, // left shift
        { 0xE2, 0xE2, 308 }, // left alt
        { 0xE3, 0xE3, 310 }, // left GUI
        { 0xE4, 0xE4, 305 }, // right ctrl
        { 0xE5, 0xE5, 303 }, // right shift
        { 0xE6, 0xE6, 307 }, // right alt
        { 0xE7, 0xE7, 309 }, // right GUI
        { 0x101, 0x101, 313 }, // mode
    };

    struct KeypadCharacter
    {
        unsigned scancode;
        char character;
    };

    const KeypadCharacter kKeypadCharacters[] = {
        { 0x54, '/' }, { 0x55, '*' }, { 0x56, '-' }, { 0x57, '+' }, { 0x58, '\n' },
        { 0x59, '1' }, { 0x5A, '2' }, { 0x5B, '3' }, { 0x5C, '4' }, { 0x5D, '5' },
        { 0x5E, '6' }, { 0x5F, '7' }, { 0x60, '8' }, { 0x61, '9' }, { 0x62, '0' },
        { 0x63, '.' }, { 0x67, '=' },
    };
}

int MapSDL2ToSDL1KeyCode(unsigned code)
{
    switch (code)
    {
        case 8: case 9: case 13: case 27:
            return static_cast<int>(code);
        default:
            break;
    }
    if (code >= 28 && code <= 127)
    {
        if (code >= 'A' && code <= 'Z')
            return static_cast<int>(code) + 32;
        return static_cast<int>(code);
    }
    if ((code & kScancodeBit) == 0)
        return 0;
    const unsigned scancode = code & ~kScancodeBit;
    for (const ScancodeRange& range : kScancodeRanges)
    {
        if (scancode >= range.first && scancode <= range.last)
            return range.firstKey + static_cast<int>(scancode - range.first);
    }
    return 0;
}

int GetCharacterFromSDL2Code(unsigned code)
{
    if (code == 9)
        return 9;
    if ((code & kScancodeBit) != 0)
    {
        const unsigned scancode = code & ~kScancodeBit;
        for (const KeypadCharacter& key : kKeypadCharacters)
        {
            if (key.scancode == scancode)
                return key.character;
        }
    }
    return MapSDL2ToSDL1KeyCode(code);
}

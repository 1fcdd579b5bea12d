#include "Runtime/Input/KeyNames.h"

#include "Runtime/Core/Format/PrintfFormat.h"


namespace
{
    const int kFirstJoystickButton = 330;
    const int kButtonsPerJoystick = 20;
    const int kJoystickCount = 16;

    const char* const kNamedKeys266[] = { "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals",
        "up", "down", "right", "left", "insert", "home", "end", "page up", "page down" };
    const char* const kNamedKeys300[] = { "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl",
        "left ctrl", "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose",
        "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo" };

    core::string NameOfCode(int key)
    {
        switch (key)
        {
            case 8: return "backspace";
            case 9: return "tab";
            case 12: return "clear";
            case 13: return "return";
            case 19: return "pause";
            case 27: return "escape";
            case 32: return "space";
            case 127: return "delete";
            default: break;
        }
        if ((key >= 33 && key <= 64) || (key >= 91 && key <= 126))
            return core::string(1, char(key));
        if (key >= 160 && key <= 255)
            return Format("world %d", key - 160);
        if (key >= 256 && key <= 265)
            return Format("[%d]", key - 256);
        if (key >= 266 && key <= 281)
            return kNamedKeys266[key - 266];
        if (key >= 282 && key <= 296)
            return Format("f%d", key - 281);
        if (key >= 300 && key <= 322)
            return kNamedKeys300[key - 300];
        if (key >= 323 && key <= 329)
            return Format("mouse %d", key - 323);
        if (key >= kFirstJoystickButton && key < kFirstJoystickButton + kButtonsPerJoystick)
            return Format("joystick button %d", key - kFirstJoystickButton);
        if (key >= kFirstJoystickButton + kButtonsPerJoystick && key < kKeyCodeCount)
        {
            const int index = key - kFirstJoystickButton - kButtonsPerJoystick;
            return Format("joystick %d button %d", index / kButtonsPerJoystick + 1, index % kButtonsPerJoystick);
        }
        return core::string();
    }
}

core::string KeyToString(int key)
{
    return NameOfCode(key);
}

int StringToKey(const core::string& name)
{
    if (name.empty())
        return 0;
    // Names are unique, so the first match is the only one.
    for (int key = 0; key < kKeyCodeCount; ++key)
    {
        if (NameOfCode(key) == name)
            return key;
    }
    return 0;
}

int JoystickButtonToKey(int joystick, int button)
{
    if (unsigned(button) >= unsigned(kButtonsPerJoystick) || unsigned(joystick) > unsigned(kJoystickCount))
        return 0;
    return kFirstJoystickButton + joystick * kButtonsPerJoystick + button;
}

#include "PlatformDependent/Linux/ScreenSelectorInput.h"

#include "PlatformDependent/Linux/NativeEvents.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "PlatformDependent/Linux/ScreenSelectorCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <SDL.h>

#include <stdlib.h>
#include <string.h>

namespace
{
    const char* const kKeyPrefixes[] = { "__Input Key Pos", "__Input Key Neg", "__Input Key Alt Pos", "__Input Key Alt Neg" };
    const char* const kJoystickNumberPrefix = "__Input Joystick Number ";
    const char* const kJoystickAxisPrefix = "__Input Joystick Axis ";
    // Joystick 0 is any joystick; the input manager reads 28 axes per joystick.
    const long kMaxJoystickNumber = 16;
    const long kJoystickAxisCount = 28;

    int32_t* KeyFields(InputAxis& axis, int index)
    {
        int32_t* const fields[] = { &axis.positiveButton, &axis.negativeButton, &axis.altPositiveButton, &axis.altNegativeButton };
        return fields[index];
    }

    bool HasRows(const InputAxis& axis)
    {
        return axis.type == kInputAxisKeyOrMouseButton || axis.type == kInputAxisJoystickAxis;
    }

    // A stored decimal within [0, limit]; anything else counts as no number.
    bool ReadStoredIndex(const core::string& key, long limit, int32_t* out)
    {
        const core::string text = PlayerPrefs::GetString(key);
        if (!IsStringNumber(text) || !IsStringUnsignedInteger(text) || text.size() > 9)
            return false;
        const long value = strtol(text.c_str(), nullptr, 10);
        if (value > limit)
            return false;
        *out = int32_t(value);
        return true;
    }

    void CopyText(const core::string& text, char* buffer)
    {
        if (buffer == nullptr)
            return;
        const size_t length = text.size() < size_t(kScreenSelectorAxisTextSize - 1) ? text.size() : size_t(kScreenSelectorAxisTextSize - 1);
        memcpy(buffer, text.c_str(), length);
        buffer[length] = '\0';
    }

    // The rows the dialog shows: per key or joystick axis its positive direction,
    // then its negative one when it has a negative key.
    InputAxis* GetRowAxis(int row, bool* negative)
    {
        if (row < 0)
            return nullptr;
        for (InputAxis& axis : GetInputManager().GetAxes())
        {
            if (!HasRows(axis))
                continue;
            if (row == 0)
            {
                *negative = false;
                return &axis;
            }
            --row;
            if (axis.negativeButton != 0)
            {
                if (row == 0)
                {
                    *negative = true;
                    return &axis;
                }
                --row;
            }
        }
        return nullptr;
    }
}

void GetAxisDescription(int row, char* name, char* primary, char* secondary)
{
    bool negative = false;
    const InputAxis* axis = GetRowAxis(row, &negative);
    if (axis == nullptr)
    {
        CopyText(core::string(), name);
        CopyText(core::string(), primary);
        CopyText(core::string(), secondary);
        return;
    }
    CopyText(axis->GetDescriptiveName(negative), name);
    CopyText(axis->type == kInputAxisJoystickAxis ? core::string() : KeyToString(negative ? axis->negativeButton : axis->positiveButton), primary);
    CopyText(KeyToString(negative ? axis->altNegativeButton : axis->altPositiveButton), secondary);
}

namespace
{
    // The engine's mouse key codes: 323 left, 324 right, 325 middle.
    int MouseButtonKeyCode(int button)
    {
        switch (button)
        {
            case 1: return 323;
            case 2: return 325;
            case 3: return 324;
            default: return 323 + button;
        }
    }

    // The next key or mouse button pressed in the prompt window; 0 when the
    // window was closed first.
    int WaitForKeyOrMouseButton()
    {
        const int eventSize = GetSizeOfNativeEvent();
        void* event = malloc(size_t(eventSize));
        if (event == nullptr)
            return 0;
        PumpNativeEvents();
        FlushNativeEvent(SDL_KEYDOWN);
        FlushNativeEvent(SDL_MOUSEBUTTONDOWN);
        FlushNativeEvent(SDL_CONTROLLERBUTTONDOWN);
        FlushNativeEvent(SDL_CONTROLLERAXISMOTION);
        int code = -1;
        while (code < 0)
        {
            if (!PopNativeEvent(event))
                continue;
            switch (GetTypeFromEvent(event))
            {
                case SDL_QUIT: code = 0; break;
                case SDL_KEYDOWN: code = GetSDLCodeFromEvent(event); break;
                case SDL_MOUSEBUTTONDOWN: code = MouseButtonKeyCode(GetButtonFromMouseEvent(event)); break;
                default: break;
            }
        }
        free(event);
        return code;
    }
}

// Joystick axes wait for the input back-end's controller maps; until they
// exist only keys and mouse buttons are bound.
bool DoAxisConfigurationDialog(int row, bool secondary)
{
    bool negative = false;
    InputAxis* axis = GetRowAxis(row, &negative);
    if (axis == nullptr || axis->type == kInputAxisJoystickAxis)
        return false;
    const core::string prompt = Format("Press a button or key for %s", axis->GetDescriptiveName(negative).c_str());
    void* window = CreateNativeWindow(prompt.c_str(), 640, 480);
    if (window == nullptr)
        return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(window), -1, 0);
    if (renderer != nullptr)
    {
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    const int code = WaitForKeyOrMouseButton();
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    DestroyWindow(window);
    if (code == 0)
        return false;

    if (negative)
        (secondary ? axis->altNegativeButton : axis->negativeButton) = code;
    else
        (secondary ? axis->altPositiveButton : axis->positiveButton) = code;
    for (int index = 0; index < 4; ++index)
        PlayerPrefs::SetString(core::string(kKeyPrefixes[index]) + axis->m_Name, KeyToString(*KeyFields(*axis, index)));
    return true;
}

void LoadUserConfiguredInput()
{
    for (InputAxis& axis : GetInputManager().GetAxes())
    {
        if (axis.type == kInputAxisKeyOrMouseButton)
        {
            for (int index = 0; index < 4; ++index)
            {
                const int key = StringToKey(PlayerPrefs::GetString(core::string(kKeyPrefixes[index]) + axis.m_Name));
                if (key != 0)
                    *KeyFields(axis, index) = key;
            }
        }
        else if (axis.type == kInputAxisJoystickAxis)
        {
            ReadStoredIndex(core::string(kJoystickNumberPrefix) + axis.m_Name, kMaxJoystickNumber, &axis.joyNum);
            ReadStoredIndex(core::string(kJoystickAxisPrefix) + axis.m_Name, kJoystickAxisCount - 1, &axis.axis);
        }
    }
}

#include "PlatformDependent/Linux/ScreenSelectorInput.h"

#include "PlatformDependent/Linux/ControllerMapping.h"
#include "PlatformDependent/Linux/InputNames.h"
#include "PlatformDependent/Linux/LegacyJoystickRegistry.h"
#include "PlatformDependent/Linux/NativeEvents.h"
#include "PlatformDependent/Linux/NativeJoystickEvents.h"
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
    CopyText(axis->type == kInputAxisJoystickAxis ? GetJoystickAxisName(axis->joyNum, axis->axis)
                                                  : GetNiceKeyname(negative ? axis->negativeButton : axis->positiveButton),
        primary);
    CopyText(GetNiceKeyname(negative ? axis->altNegativeButton : axis->altPositiveButton), secondary);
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

    const int kEscapeKey = 27;
    const int kFirstJoystickButtonKey = 330;
    // A controller axis binds once it is pushed past half way.
    const int kAxisBindLow = -16384;
    const int kAxisBindHigh = 16383;

    struct Binding
    {
        enum Kind { kNone, kKey, kJoystickAxis } kind = kNone;
        int keyCode = 0;
        int joystickNumber = 0;
        int axis = 0;
    };

    Binding JoystickAxisBinding(int instanceId, int axis)
    {
        Binding binding;
        if (axis < 0)
            return binding;
        binding.kind = Binding::kJoystickAxis;
        binding.joystickNumber = instanceId + 1;
        binding.axis = axis;
        return binding;
    }

    Binding KeyBinding(int code)
    {
        Binding binding;
        binding.kind = Binding::kKey;
        binding.keyCode = code;
        return binding;
    }

    // What one event binds: a key or mouse button in key mode, a controller
    // axis or d-pad direction in joystick mode, a controller button in key
    // mode. Sets done when the prompt ends without a binding.
    Binding BindingFromEvent(void* event, bool joystickMode, bool& done)
    {
        switch (GetTypeFromEvent(event))
        {
            case SDL_QUIT:
                done = true;
                break;
            case SDL_KEYDOWN:
                if (!joystickMode)
                    return KeyBinding(GetSDLCodeFromEvent(event));
                if (GetSDLCodeFromEvent(event) == kEscapeKey)
                    done = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (!joystickMode)
                    return KeyBinding(MouseButtonKeyCode(GetButtonFromMouseEvent(event)));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            {
                const int button = GetButtonFromNativeControllerButtonEvent(event);
                if (joystickMode && IsDPad(button))
                    return JoystickAxisBinding(GetInstanceIdFromNativeControllerButtonEvent(event), SDLControllerAxisToOzmarControllerAxis(button));
                const int mapped = SDLControllerButtonToOzmarControllerButton(button);
                // Buttons without a legacy number have no key code to bind.
                if (!joystickMode && mapped >= 0)
                    return KeyBinding(kFirstJoystickButtonKey + mapped);
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
            {
                const int value = GetValueFromNativeControllerAxisEvent(event);
                if (joystickMode && (value < kAxisBindLow || value > kAxisBindHigh))
                    return JoystickAxisBinding(GetInstanceIdFromNativeControllerAxisEvent(event),
                        SDLControllerAxisToOzmarControllerAxis(GetAxisFromNativeControllerAxisEvent(event)));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                processControllerDeviceAddedEvent(event);
                break;
            default:
                break;
        }
        return Binding();
    }

    // Polls without sleeping until the prompt window yields a binding or
    // ends without one.
    Binding WaitForBinding(bool joystickMode)
    {
        const int eventSize = GetSizeOfNativeEvent();
        void* event = malloc(size_t(eventSize));
        if (event == nullptr)
            return Binding();
        PumpNativeEvents();
        FlushNativeEvent(SDL_KEYDOWN);
        FlushNativeEvent(SDL_MOUSEBUTTONDOWN);
        FlushNativeEvent(SDL_CONTROLLERBUTTONDOWN);
        FlushNativeEvent(SDL_CONTROLLERAXISMOTION);
        Binding binding;
        bool done = false;
        while (binding.kind == Binding::kNone && !done)
        {
            if (PopNativeEvent(event))
                binding = BindingFromEvent(event, joystickMode, done);
        }
        free(event);
        return binding;
    }

    void StoreKeyBinding(InputAxis& axis, bool negative, bool secondary, int code)
    {
        if (negative)
            (secondary ? axis.altNegativeButton : axis.negativeButton) = code;
        else
            (secondary ? axis.altPositiveButton : axis.positiveButton) = code;
        for (int index = 0; index < 4; ++index)
            PlayerPrefs::SetString(core::string(kKeyPrefixes[index]) + axis.m_Name, KeyToString(*KeyFields(axis, index)));
    }

    void StoreJoystickBinding(InputAxis& axis, int joystickNumber, int axisNumber)
    {
        axis.joyNum = joystickNumber;
        axis.axis = axisNumber;
        PlayerPrefs::SetString(core::string(kJoystickNumberPrefix) + axis.m_Name, Format("%d", joystickNumber));
        PlayerPrefs::SetString(core::string(kJoystickAxisPrefix) + axis.m_Name, Format("%d", axisNumber));
    }
}

bool DoAxisConfigurationDialog(int row, bool secondary)
{
    bool negative = false;
    InputAxis* axis = GetRowAxis(row, &negative);
    if (axis == nullptr)
        return false;
    const bool joystickMode = axis->type == kInputAxisJoystickAxis;
    const core::string prompt = Format(joystickMode ? "Move the joystick axis for %s or press escape" : "Press a button or key for %s",
        axis->GetDescriptiveName(negative).c_str());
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
    const Binding binding = WaitForBinding(joystickMode);
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    DestroyWindow(window);

    switch (binding.kind)
    {
        case Binding::kKey: StoreKeyBinding(*axis, negative, secondary, binding.keyCode); return true;
        case Binding::kJoystickAxis: StoreJoystickBinding(*axis, binding.joystickNumber, binding.axis); return true;
        default: return false;
    }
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

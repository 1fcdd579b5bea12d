#include "PlatformDependent/Linux/NativeJoysticks.h"

#include "PlatformDependent/Linux/JoystickInputCodes.h"
#include "PlatformDependent/Linux/USBNameDatabase.h"
#include "Runtime/Core/Format/PrintfFormat.h"

#include <SDL.h>

#include <string.h>

namespace
{
    SDL_Joystick* AsJoystick(void* joystick)
    {
        return static_cast<SDL_Joystick*>(joystick);
    }

    SDL_GameController* AsController(void* controller)
    {
        return static_cast<SDL_GameController*>(controller);
    }

    unsigned ReadGUIDWord(const unsigned char guid[kJoystickGUIDSize], int offset)
    {
        return unsigned(guid[offset]) | (unsigned(guid[offset + 1]) << 8);
    }

    bool ReadInputCodes(void* joystick, JoystickInputCodes& codes)
    {
        if (joystick == nullptr)
            return false;
        return ReadJoystickInputCodes(SDL_JoystickPath(AsJoystick(joystick)), codes);
    }
}

bool IsGameController(int deviceIndex)
{
    return SDL_IsGameController(deviceIndex) == SDL_TRUE;
}

void* OpenNativeGameController(int deviceIndex)
{
    return SDL_GameControllerOpen(deviceIndex);
}

void CloseNativeGameController(void* controller)
{
    SDL_GameControllerClose(AsController(controller));
}

const char* GetGameControllerName(void* controller)
{
    return SDL_GameControllerName(AsController(controller));
}

core::string GetGameControllerMapping(void* controller)
{
    char* mapping = SDL_GameControllerMapping(AsController(controller));
    if (mapping == nullptr)
        return core::string();
    core::string copy(mapping);
    SDL_free(mapping);
    return copy;
}

bool SetGameControllerMapping(const char* mapping)
{
    return SDL_GameControllerAddMapping(mapping) != -1;
}

void GetGameControllerGUID(void* controller, unsigned char out[kJoystickGUIDSize])
{
    GetJoystickGUID(SDL_GameControllerGetJoystick(AsController(controller)), out);
}

int GetInstanceIdFromController(void* controller)
{
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(AsController(controller)));
}

void* OpenNativeJoystick(int deviceIndex)
{
    return SDL_JoystickOpen(deviceIndex);
}

void CloseNativeJoystick(void* joystick)
{
    SDL_JoystickClose(AsJoystick(joystick));
}

int GetNativeJoystickAxisCount(void* joystick)
{
    return SDL_JoystickNumAxes(AsJoystick(joystick));
}

int GetNativeJoystickButtonCount(void* joystick)
{
    return SDL_JoystickNumButtons(AsJoystick(joystick));
}

int GetNativeJoystickHatCount(void* joystick)
{
    return SDL_JoystickNumHats(AsJoystick(joystick));
}

int GetNativeJoystickBallCount(void* joystick)
{
    return SDL_JoystickNumBalls(AsJoystick(joystick));
}

int GetInstanceIdFromJoystick(void* joystick)
{
    return SDL_JoystickInstanceID(AsJoystick(joystick));
}

const char* GetJoystickName(void* joystick)
{
    return SDL_JoystickName(AsJoystick(joystick));
}

void GetJoystickGUID(void* joystick, unsigned char out[kJoystickGUIDSize])
{
    const SDL_JoystickGUID guid = SDL_JoystickGetGUID(AsJoystick(joystick));
    memcpy(out, guid.data, kJoystickGUIDSize);
}

core::string GetJoystickGUIDAsString(const unsigned char guid[kJoystickGUIDSize])
{
    SDL_JoystickGUID value;
    memcpy(value.data, guid, kJoystickGUIDSize);
    char text[33] = {};
    SDL_JoystickGetGUIDString(value, text, sizeof(text));
    return core::string(text);
}

int GetJoystickAxisUsage(void* joystick, int axis)
{
    JoystickInputCodes codes;
    if (axis < 0 || axis > 31 || !ReadInputCodes(joystick, codes))
        return 0;
    return AxisUsageFromInputCodes(codes, axis);
}

int GetJoystickButtonUsage(void* joystick, int button)
{
    JoystickInputCodes codes;
    if (button < 0 || button > 31 || !ReadInputCodes(joystick, codes))
        return 0;
    return ButtonUsageFromInputCodes(codes, button);
}

Vector2f NativeHatPositionToAxes(int hat)
{
    Vector2f axes(0.0f, 0.0f);
    if (hat & SDL_HAT_LEFT)
        axes.x = -1.0f;
    else if (hat & SDL_HAT_RIGHT)
        axes.x = 1.0f;
    if (hat & SDL_HAT_UP)
        axes.y = -1.0f;
    else if (hat & SDL_HAT_DOWN)
        axes.y = 1.0f;
    return axes;
}

bool ParseInfoFromSDLGUID(const unsigned char guid[kJoystickGUIDSize], core::string& vendor, core::string& product, core::string& version)
{
    if (!PopulateUSBNameTables())
        return false;
    vendor = GetUSBVendorNames()[Format("%04x", ReadGUIDWord(guid, 4))];
    product = GetUSBProductNames()[Format("%04x", ReadGUIDWord(guid, 8))];
    version = Format("%hd", static_cast<short>(ReadGUIDWord(guid, 12)));
    return true;
}

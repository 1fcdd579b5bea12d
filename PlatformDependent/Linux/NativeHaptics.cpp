#include "PlatformDependent/Linux/NativeHaptics.h"

#include <SDL.h>

namespace
{
    int SDLJoystickIsHaptic(void* joystick)
    {
        return SDL_JoystickIsHaptic(static_cast<SDL_Joystick*>(joystick));
    }

    void* SDLOpenFromJoystick(void* joystick)
    {
        return SDL_HapticOpenFromJoystick(static_cast<SDL_Joystick*>(joystick));
    }

    void SDLClose(void* haptic)
    {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic));
    }

    int SDLNewEffect(void* haptic, HapticEffect* effect)
    {
        return SDL_HapticNewEffect(static_cast<SDL_Haptic*>(haptic), effect);
    }

    int SDLUpdateEffect(void* haptic, int effectId, HapticEffect* effect)
    {
        return SDL_HapticUpdateEffect(static_cast<SDL_Haptic*>(haptic), effectId, effect);
    }

    int SDLRunEffect(void* haptic, int effectId, unsigned iterations)
    {
        return SDL_HapticRunEffect(static_cast<SDL_Haptic*>(haptic), effectId, iterations);
    }

    const NativeHapticCalls kSDLHapticCalls = {
        SDLJoystickIsHaptic, SDLOpenFromJoystick, SDLClose, SDLNewEffect, SDLUpdateEffect, SDLRunEffect
    };

    const NativeHapticCalls* s_Calls = &kSDLHapticCalls;

    void* ControllerJoystick(void* controller)
    {
        return SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller));
    }
}

void SetNativeHapticCalls(const NativeHapticCalls* calls)
{
    s_Calls = calls != nullptr ? calls : &kSDLHapticCalls;
}

bool GameControllerIsHaptic(void* controller)
{
    return s_Calls->joystickIsHaptic(ControllerJoystick(controller)) == 1;
}

void* OpenNativeHapticController(void* controller)
{
    return s_Calls->openFromJoystick(ControllerJoystick(controller));
}

void CloseNativeHapticDevice(void* haptic)
{
    s_Calls->close(haptic);
}

int CreateNativeHapticEffect(void* haptic, HapticEffect* effect)
{
    return s_Calls->newEffect(haptic, effect);
}

bool UpdateNativeHapticEffect(void* haptic, int effectId, HapticEffect* effect)
{
    return s_Calls->updateEffect(haptic, effectId, effect) == 0;
}

bool StartNativeHapticEffect(void* haptic, int effectId)
{
    return s_Calls->runEffect(haptic, effectId, 1) == 0;
}

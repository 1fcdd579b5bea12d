#pragma once
// Rumble motors of game controllers over SDL2's haptic interface. Effects are
// SDL2's effect records passed through unchanged; they live on their device
// until it is closed.

union SDL_HapticEffect;
typedef union SDL_HapticEffect HapticEffect;

bool GameControllerIsHaptic(void* controller);
void* OpenNativeHapticController(void* controller);
void CloseNativeHapticDevice(void* haptic);
// The effect id, negative on failure.
int CreateNativeHapticEffect(void* haptic, HapticEffect* effect);
bool UpdateNativeHapticEffect(void* haptic, int effectId, HapticEffect* effect);
// Runs the effect once.
bool StartNativeHapticEffect(void* haptic, int effectId);

// The haptic calls the functions above make, taking the controller's
// joystick where SDL2 does. Devices without motors (virtual ones) cannot
// drive SDL2's, so tests put recording calls here.
struct NativeHapticCalls
{
    int (*joystickIsHaptic)(void* joystick);
    void* (*openFromJoystick)(void* joystick);
    void (*close)(void* haptic);
    int (*newEffect)(void* haptic, HapticEffect* effect);
    int (*updateEffect)(void* haptic, int effectId, HapticEffect* effect);
    int (*runEffect)(void* haptic, int effectId, unsigned iterations);
};

// Null brings back SDL2's calls.
void SetNativeHapticCalls(const NativeHapticCalls* calls);

#pragma once
// Joystick and game-controller fields of native event records (see
// NativeEvents.h): plain reads, valid only for an event of the matching type.

// Device index for an added device, instance id for a removed one.
int GetDeviceIdForJoystickEvent(void* event);
int GetDeviceIdForControllerEvent(void* event);

int GetAxisFromNativeJoystickAxisEvent(void* event);
int GetValueFromNativeJoystickAxisEvent(void* event);
int GetInstanceIdFromNativeJoystickAxisEvent(void* event);

int GetBallFromNativeJoystickBallEvent(void* event);
int GetXRelativeValueFromNativeJoystickBallEvent(void* event);
int GetYRelativeValueFromNativeJoystickBallEvent(void* event);

int GetButtonFromNativeJoystickButtonEvent(void* event);
int GetInstanceIdFromNativeJoystickButtonEvent(void* event);

int GetHatFromNativeJoystickHatEvent(void* event);
int GetValueFromNativeJoystickHatEvent(void* event); // bit set: up 1, right 2, down 4, left 8
int GetInstanceIdFromNativeJoystickHatEvent(void* event);

int GetAxisFromNativeControllerAxisEvent(void* event);
int GetValueFromNativeControllerAxisEvent(void* event);
int GetInstanceIdFromNativeControllerAxisEvent(void* event);

int GetButtonFromNativeControllerButtonEvent(void* event);
int GetInstanceIdFromNativeControllerButtonEvent(void* event);

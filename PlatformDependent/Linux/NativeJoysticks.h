#pragma once
// Joysticks and game controllers over SDL2. Devices are SDL2's objects passed
// as opaque handles; device indices name devices not yet opened, instance ids
// name opened ones and appear in their events.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Vector2.h"

enum { kJoystickGUIDSize = 16 };

bool IsGameController(int deviceIndex);
void* OpenNativeGameController(int deviceIndex);
void CloseNativeGameController(void* controller);
const char* GetGameControllerName(void* controller);
// Empty when the controller has no mapping.
core::string GetGameControllerMapping(void* controller);
// True when the mapping was added or replaced an existing one.
bool SetGameControllerMapping(const char* mapping);
void GetGameControllerGUID(void* controller, unsigned char out[kJoystickGUIDSize]);
int GetInstanceIdFromController(void* controller);

void* OpenNativeJoystick(int deviceIndex);
void CloseNativeJoystick(void* joystick);
int GetNativeJoystickAxisCount(void* joystick);
int GetNativeJoystickButtonCount(void* joystick);
int GetNativeJoystickHatCount(void* joystick);
int GetNativeJoystickBallCount(void* joystick);
int GetInstanceIdFromJoystick(void* joystick);
const char* GetJoystickName(void* joystick);
void GetJoystickGUID(void* joystick, unsigned char out[kJoystickGUIDSize]);
// 32 lower-case hexadecimal digits.
core::string GetJoystickGUIDAsString(const unsigned char guid[kJoystickGUIDSize]);
// The evdev usage numbers of an axis or button; 0 for devices without an
// event device (virtual ones) and for numbers above 31.
int GetJoystickAxisUsage(void* joystick, int axis);
int GetJoystickButtonUsage(void* joystick, int button);

// A hat's bit set (up 1, right 2, down 4, left 8) as axes; up is negative y,
// and left wins over right, up over down.
Vector2f NativeHatPositionToAxes(int hat);

// Vendor and product names from the USB id database by the GUID's vendor
// word (byte 4) and product word (byte 8), and the version word (byte 12) as
// a signed decimal. False, outputs untouched, when there is no database.
bool ParseInfoFromSDLGUID(const unsigned char guid[kJoystickGUIDSize], core::string& vendor, core::string& product, core::string& version);

#include "PlatformDependent/Linux/NativeJoystickEvents.h"

#include "PlatformDependent/Linux/SDLNativeEvent.h"

#include <SDL.h>

int GetDeviceIdForJoystickEvent(void* event) { return SDLEventFromNative(event).jdevice.which; }
int GetDeviceIdForControllerEvent(void* event) { return SDLEventFromNative(event).cdevice.which; }

int GetAxisFromNativeJoystickAxisEvent(void* event) { return SDLEventFromNative(event).jaxis.axis; }
int GetValueFromNativeJoystickAxisEvent(void* event) { return SDLEventFromNative(event).jaxis.value; }
int GetInstanceIdFromNativeJoystickAxisEvent(void* event) { return SDLEventFromNative(event).jaxis.which; }

int GetBallFromNativeJoystickBallEvent(void* event) { return SDLEventFromNative(event).jball.ball; }
int GetXRelativeValueFromNativeJoystickBallEvent(void* event) { return SDLEventFromNative(event).jball.xrel; }
int GetYRelativeValueFromNativeJoystickBallEvent(void* event) { return SDLEventFromNative(event).jball.yrel; }

int GetButtonFromNativeJoystickButtonEvent(void* event) { return SDLEventFromNative(event).jbutton.button; }
int GetInstanceIdFromNativeJoystickButtonEvent(void* event) { return SDLEventFromNative(event).jbutton.which; }

int GetHatFromNativeJoystickHatEvent(void* event) { return SDLEventFromNative(event).jhat.hat; }
int GetValueFromNativeJoystickHatEvent(void* event) { return SDLEventFromNative(event).jhat.value; }
int GetInstanceIdFromNativeJoystickHatEvent(void* event) { return SDLEventFromNative(event).jhat.which; }

int GetAxisFromNativeControllerAxisEvent(void* event) { return SDLEventFromNative(event).caxis.axis; }
int GetValueFromNativeControllerAxisEvent(void* event) { return SDLEventFromNative(event).caxis.value; }
int GetInstanceIdFromNativeControllerAxisEvent(void* event) { return SDLEventFromNative(event).caxis.which; }

int GetButtonFromNativeControllerButtonEvent(void* event) { return SDLEventFromNative(event).cbutton.button; }
int GetInstanceIdFromNativeControllerButtonEvent(void* event) { return SDLEventFromNative(event).cbutton.which; }

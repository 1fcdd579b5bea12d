#include "PlatformDependent/Linux/NativeJoystickEvents.h"

#include <SDL.h>

namespace
{
    const SDL_Event& AsEvent(void* event)
    {
        return *static_cast<const SDL_Event*>(event);
    }
}

int GetDeviceIdForJoystickEvent(void* event) { return AsEvent(event).jdevice.which; }
int GetDeviceIdForControllerEvent(void* event) { return AsEvent(event).cdevice.which; }

int GetAxisFromNativeJoystickAxisEvent(void* event) { return AsEvent(event).jaxis.axis; }
int GetValueFromNativeJoystickAxisEvent(void* event) { return AsEvent(event).jaxis.value; }
int GetInstanceIdFromNativeJoystickAxisEvent(void* event) { return AsEvent(event).jaxis.which; }

int GetBallFromNativeJoystickBallEvent(void* event) { return AsEvent(event).jball.ball; }
int GetXRelativeValueFromNativeJoystickBallEvent(void* event) { return AsEvent(event).jball.xrel; }
int GetYRelativeValueFromNativeJoystickBallEvent(void* event) { return AsEvent(event).jball.yrel; }

int GetButtonFromNativeJoystickButtonEvent(void* event) { return AsEvent(event).jbutton.button; }
int GetInstanceIdFromNativeJoystickButtonEvent(void* event) { return AsEvent(event).jbutton.which; }

int GetHatFromNativeJoystickHatEvent(void* event) { return AsEvent(event).jhat.hat; }
int GetValueFromNativeJoystickHatEvent(void* event) { return AsEvent(event).jhat.value; }
int GetInstanceIdFromNativeJoystickHatEvent(void* event) { return AsEvent(event).jhat.which; }

int GetAxisFromNativeControllerAxisEvent(void* event) { return AsEvent(event).caxis.axis; }
int GetValueFromNativeControllerAxisEvent(void* event) { return AsEvent(event).caxis.value; }
int GetInstanceIdFromNativeControllerAxisEvent(void* event) { return AsEvent(event).caxis.which; }

int GetButtonFromNativeControllerButtonEvent(void* event) { return AsEvent(event).cbutton.button; }
int GetInstanceIdFromNativeControllerButtonEvent(void* event) { return AsEvent(event).cbutton.which; }

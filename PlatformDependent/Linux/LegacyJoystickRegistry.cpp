#include "PlatformDependent/Linux/LegacyJoystickRegistry.h"

#include "PlatformDependent/Linux/NativeJoystickEvents.h"
#include "PlatformDependent/Linux/NativeJoysticks.h"

#include <map>

namespace
{
    // Instance id to entry for devices opened as game controllers, and every
    // device by its number. SDL owns the handles; SDL's shutdown closes them.
    std::map<int, OzmarJoystick> gGamepads;
    std::map<int, OzmarJoystick> gDevicesByOzmarIndex;
}

int GetFirstAvailableOzmarJoystickIndex()
{
    int number = 1;
    // Keys are ordered: the first gap, or one past the last.
    for (const std::pair<const int, OzmarJoystick>& entry : gDevicesByOzmarIndex)
    {
        if (entry.first != number)
            break;
        ++number;
    }
    return number;
}

void processControllerDeviceAddedEvent(void* event)
{
    const int deviceIndex = GetDeviceIdForControllerEvent(event);
    if (!IsGameController(deviceIndex))
        return;
    void* const controller = OpenNativeGameController(deviceIndex);
    if (controller == nullptr)
        return;
    const int instanceId = GetInstanceIdFromController(controller);
    if (gGamepads.find(instanceId) != gGamepads.end())
    {
        // Opening again only took another reference to the same device.
        CloseNativeGameController(controller);
        return;
    }
    OzmarJoystick joystick;
    joystick.instanceId = instanceId;
    joystick.number = GetFirstAvailableOzmarJoystickIndex();
    joystick.handle = controller;
    joystick.isGameController = true;
    gGamepads[instanceId] = joystick;
    gDevicesByOzmarIndex[joystick.number] = joystick;
}

const OzmarJoystick* FindRegisteredGamepad(int instanceId)
{
    const std::map<int, OzmarJoystick>::const_iterator found = gGamepads.find(instanceId);
    return found != gGamepads.end() ? &found->second : nullptr;
}

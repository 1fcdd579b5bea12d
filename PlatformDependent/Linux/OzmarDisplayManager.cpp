#include "PlatformDependent/Linux/OzmarDisplayManager.h"

namespace
{
    struct DisplayDevice
    {
        int index;
        bool available;
        bool active;
        bool primary;
    };

    // Main thread: written at engine initialisation, read afterwards.
    DisplayDevice gDisplays[1];
    int gDisplayDeviceCount = 0;

    bool InRange(int index)
    {
        return index >= 0 && index < gDisplayDeviceCount;
    }
}

extern "C" bool OzmarDisplayManager_Initialize()
{
    gDisplays[0] = DisplayDevice{ 0, true, true, true };
    gDisplayDeviceCount = 1;
    return true;
}

extern "C" int OzmarDisplayManager_DisplayCount()
{
    return gDisplayDeviceCount;
}

extern "C" bool OzmarDisplayManager_DisplayAvailable(int index)
{
    return InRange(index) && gDisplays[index].available;
}

extern "C" bool OzmarDisplayManager_DisplayActive(int index)
{
    if (!InRange(index))
        return false;
    return index == 0 || gDisplays[index].active;
}

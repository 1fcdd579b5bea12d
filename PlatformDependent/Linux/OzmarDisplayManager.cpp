#include "PlatformDependent/Linux/OzmarDisplayManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "PlatformDependent/Linux/NativeDisplays.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <string.h>

namespace
{
    // Main thread: written at engine initialisation and by activation.
    DisplayDevice gDisplayDevices[kMaxDisplayDevices];
    int gDisplayDeviceCount = 0;

    bool InRange(int index)
    {
        return index >= 0 && index < gDisplayDeviceCount;
    }

    void FillDisplayDevice(int index, DisplayDevice& device)
    {
        device = DisplayDevice();
        device.index = index;
        device.displayId = index;
        int modeWidth = 0, modeHeight = 0, refreshRate = 0;
        if (GetNativeDisplayResolution(index, &modeWidth, &modeHeight, &refreshRate))
            device.refreshRate = refreshRate;
        RectT<int> bounds(0, 0, 0, 0);
        device.available = GetNativeDisplayBounds(index, &bounds) == 0;
        if (device.available)
        {
            device.systemWidth = device.renderingWidth = bounds.width;
            device.systemHeight = device.renderingHeight = bounds.height;
            device.x = device.left = bounds.x;
            device.y = device.top = bounds.y;
        }
        device.primary = index == 0;
        const char* name = GetNativeDisplayName(index);
        strncpy(device.name, name != nullptr ? name : "", sizeof(device.name) - 1);
        device.name[sizeof(device.name) - 1] = '\0';

        if (device.available)
            printf_console("Display %d '%s': %dx%d (%s device).\n", index, device.name, device.systemWidth,
                device.systemHeight, device.primary ? "primary" : "secondary");
        else
            printf_console("Display %d '%s' is not valid: unable to query bounds.\n", index, device.name);
    }
}

extern "C" bool OzmarDisplayManager_Initialize()
{
    memset(gDisplayDevices, 0, sizeof(gDisplayDevices));
    gDisplayDeviceCount = 0;
    if (g_ForcedGfxRenderer == kGfxRendererNull)
        return false;

    // More displays than the table holds are not listed at all, so that no
    // index past the table is ever answered.
    int count = GetNumberOfNativeDisplays();
    if (count > kMaxDisplayDevices)
        count = kMaxDisplayDevices;
    if (count < 1)
        count = 1;
    gDisplayDeviceCount = count;
    for (int index = 0; index < count; ++index)
        FillDisplayDevice(index, gDisplayDevices[index]);

    gDisplayDevices[0].available = true;
    gDisplayDevices[0].active = true;
    return true;
}

extern "C" void OzmarDisplayManager_InitScripting()
{
    CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
    ScriptingClassPtr const intPtr = table != nullptr ? GetCommonScriptingClasses().intPtr : nullptr;
    if (table == nullptr || table->Display_RecreateDisplayList == nullptr || intPtr == nullptr)
        return;
    // A managed display carries its display number as its native pointer.
    ScriptingArrayPtr displays = scripting_array_new(intPtr, sizeof(void*), uint32_t(gDisplayDeviceCount));
    for (int index = 0; index < gDisplayDeviceCount; ++index)
        *static_cast<intptr_t*>(scripting_array_element_ptr(displays, index, sizeof(void*))) = index;
    ScriptingInvocation invocation(table->Display_RecreateDisplayList);
    invocation.AddArray(displays);
    ScriptingExceptionPtr exception;
    invocation.logException = true;
    invocation.Invoke<void>(&exception);
}

extern "C" int OzmarDisplayManager_DisplayCount()
{
    return gDisplayDeviceCount;
}

extern "C" DisplayDevice* OzmarDisplayManager_GetDisplayDeviceAt(int index)
{
    return InRange(index) ? &gDisplayDevices[index] : nullptr;
}

extern "C" bool OzmarDisplayManager_DisplayAvailable(int index)
{
    return InRange(index) && gDisplayDevices[index].available;
}

extern "C" bool OzmarDisplayManager_DisplayActiveAt(int index)
{
    if (!InRange(index))
        return false;
    return index == 0 || gDisplayDevices[index].active;
}

extern "C" bool OzmarDisplayManager_DisplayActive(int index)
{
    return OzmarDisplayManager_DisplayActiveAt(index);
}

extern "C" void OzmarDisplayManager_DisplaySystemResolution(int index, int* width, int* height)
{
    if (!InRange(index))
        return;
    *width = gDisplayDevices[index].systemWidth;
    *height = gDisplayDevices[index].systemHeight;
}

extern "C" void OzmarDisplayManager_DisplayRenderingResolution(int index, int* width, int* height)
{
    if (!InRange(index))
        return;
    ScreenManager* screen = GetScreenManagerPtr();
    if (gDisplayDevices[index].primary && screen != nullptr)
    {
        *width = screen->GetWidth();
        *height = screen->GetHeight();
        return;
    }
    *width = gDisplayDevices[index].renderingWidth;
    *height = gDisplayDevices[index].renderingHeight;
}

extern "C" bool OzmarDisplayManager_ActivateDisplay(int index, int width, int height, int refreshRate)
{
    (void)width;
    (void)height;
    (void)refreshRate;
    if (!OzmarDisplayManager_DisplayAvailable(index))
        return false;
    ScreenManager* screen = GetScreenManagerPtr();
    const bool enabled = screen != nullptr && static_cast<ScreenManagerLinux*>(screen)->ActivateMultiDisplay();
    if (index == 0 || !enabled)
        return enabled;

    DisplayDevice& device = gDisplayDevices[index];
    if (IsGfxDevice())
    {
        GfxDeviceOwnershipScope ownership;
        device.active = GetRealGfxDevice().ActivateDisplay(device.displayId);
    }
    return true;
}

extern "C" bool OzmarDisplayManager_SetDisplayParam(int, int, int)
{
    return false;
}

extern "C" void OzmarDisplayManager_SetRenderingResolution(int, int, int) {}

extern "C" void OzmarDisplayManager_DisplayRenderingBuffers(int, void**, void**) {}

extern "C" int OzmarDisplayManager_RelativeMouseAt(int, int, int* relativeX, int* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    return 0;
}

extern "C" int OzmarDisplayManager_PrimaryDisplayIndex()
{
    return 0;
}

extern "C" bool OzmarDisplayManager_RequiresBlitToBackbuffer(int)
{
    return false;
}

extern "C" bool OzmarDisplayManager_RequiresSRGBBlitToBackbuffer(int)
{
    return false;
}

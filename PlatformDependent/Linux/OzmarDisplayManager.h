#pragma once
// The table of displays found at start-up and the display manager's C entry
// points over it. Display 0 is the screen manager's main window, always
// available and active; every other display is rendered to only once
// activated, and stays active then. The table is filled once: displays
// connected later are not seen. Main thread.

#include <stdint.h>

enum { kMaxDisplayDevices = 8 };

struct DisplayDevice
{
    int32_t index;
    // The number handed to the graphics device's ActivateDisplay.
    int32_t displayId;
    int32_t systemWidth;
    int32_t systemHeight;
    int32_t renderingWidth;
    int32_t renderingHeight;
    int32_t x;
    int32_t y;
    int32_t left;
    int32_t top;
    int32_t refreshRate;
    char name[32];
    // The bounds could be read.
    bool available;
    bool active;
    bool primary;
};

extern "C"
{
    // Fills the table from the native displays, at most kMaxDisplayDevices
    // of them; false, with an empty table, when the null renderer is forced.
    bool OzmarDisplayManager_Initialize();
    // Hands the scripts one display object per record, once the graphics
    // device exists; nothing while no scripting runtime runs.
    void OzmarDisplayManager_InitScripting();
    int OzmarDisplayManager_DisplayCount();
    // Null outside 0 ... count - 1.
    DisplayDevice* OzmarDisplayManager_GetDisplayDeviceAt(int index);
    // False outside 0 ... count - 1.
    bool OzmarDisplayManager_DisplayAvailable(int index);
    // True for 0; false outside the range.
    bool OzmarDisplayManager_DisplayActiveAt(int index);
    bool OzmarDisplayManager_DisplayActive(int index);
    // The outputs stay untouched outside the range.
    void OzmarDisplayManager_DisplaySystemResolution(int index, int* width, int* height);
    // For display 0 the screen manager's rendering size.
    void OzmarDisplayManager_DisplayRenderingResolution(int index, int* width, int* height);
    // Width, height and refresh rate are not used: a secondary display is
    // always rendered at its desktop size. True once the main window went
    // multi-display and, for a secondary display, the device was asked.
    bool OzmarDisplayManager_ActivateDisplay(int index, int width, int height, int refreshRate);
    bool OzmarDisplayManager_SetDisplayParam(int index, int param, int value);
    void OzmarDisplayManager_SetRenderingResolution(int index, int width, int height);
    void OzmarDisplayManager_DisplayRenderingBuffers(int index, void** colorBuffer, void** depthBuffer);
    // No display is found for a mouse position: both outputs 0, result 0.
    int OzmarDisplayManager_RelativeMouseAt(int x, int y, int* relativeX, int* relativeY);
    int OzmarDisplayManager_PrimaryDisplayIndex();
    bool OzmarDisplayManager_RequiresBlitToBackbuffer(int index);
    bool OzmarDisplayManager_RequiresSRGBBlitToBackbuffer(int index);
}

#pragma once
// The table of displays the engine presents to. Only the primary display is
// listed: it is always available and active.

extern "C"
{
    // Fills the table; true.
    bool OzmarDisplayManager_Initialize();
    int OzmarDisplayManager_DisplayCount();
    // False outside 0 ... count - 1.
    bool OzmarDisplayManager_DisplayAvailable(int index);
    // True for 0; false outside the range.
    bool OzmarDisplayManager_DisplayActive(int index);
}

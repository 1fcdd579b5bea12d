#pragma once
// Cursors: the default and the current cursor, either a window-system
// cursor or a texture the engine draws itself (a software cursor), and the
// cursors made from textures so far. Kept by one manager, made by the first
// cursor operation and destroyed at engine shut-down. No script can set a
// cursor texture yet (textures come with the texture system), so every
// cursor is the window system's and there is nothing to draw. Main thread.

#include "Runtime/Math/Vector2.h"

namespace Cursors
{
    template<typename NativeHandle>
    struct OzmarCursor
    {
        NativeHandle nativeHandle = NativeHandle();
        // The software texture's instance identifier; 0 for none.
        int softwareTexture = 0;
        Vector2f hotspot = Vector2f(0.0f, 0.0f);
    };

    // The current cursor's software texture; 0 when it has none.
    int GetSoftwareCursor();
    Vector2f GetCursorHotspot();
    // Draws the software cursor on the display when one is set.
    void RenderSoftwareCursor(int displayIndex);
    // Frees the native cursors the manager made and the manager itself.
    void CleanupCursors();
    // Whether a cursor operation made the manager since the last clean-up.
    bool HasCursorManager();
}

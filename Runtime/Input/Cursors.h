#pragma once
// Cursors drawn by the engine rather than by the window system. No script
// can set a software cursor yet, so there is nothing to draw.

namespace Cursors
{
    // Draws the software cursor on the display when one is set.
    void RenderSoftwareCursor(int displayIndex);
}

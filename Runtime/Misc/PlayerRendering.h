#pragma once
// The player's frame rendering and presenting: drawing every active display,
// the overlays drawn over each, and handing the frame to the screen. Frames
// reach the screen right after drawing, or with present mode 0 at the start
// of the next frame, the first frame excepted. Main thread only; without a
// graphics device nothing is drawn or presented.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Renders the frame; present: also ends the device frame and presents. A
// lost device that its handling does not restore skips the frame, logged;
// the next frame tries again.
void PlayerRender(bool present);

// Hands the drawn frame to the screen and clears the frame-waiting mark; a VR
// device that keeps frames from the main screen leaves the mark set.
void PresentFrame();
void PresentAndSync();
// After the frame's drawing: mode 1 presents, mode 0 only the first frame.
void PresentAfterDraw(GfxDevicePresentMode mode);

// The device's present mode; the present-after-draw mode without a device.
GfxDevicePresentMode GetPlayerPresentMode();

// The canvases' frame events: layout and batching, then the geometry, off-
// screen first.
void PlayerUpdateCanvases();
void PlayerEmitCanvasGeometry();
// What is drawn over a display after its cameras.
void PlayerRenderCanvasOverlays(int displayIndex);
void PlayerRenderOzmarGUI(int displayIndex);
void RenderOverlays(int displayIndex);

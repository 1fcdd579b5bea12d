#pragma once
// The player's own systems in the player loop's slot table: time, the
// connection poll, profiler frames, input, delayed script calls, the script
// update lists, canvases, rendering and presenting, the end of the frame and
// memory upkeep; and the frame events the table's event slots carry. Each
// system runs inside a sample named after its phase and system, except the
// profiler's frame start, which ends and restarts the frame's own sample.
// Main thread only.

// Writes the player's slots of the table; once, from engine initialisation
// without graphics.
void InitPlayerLoopCallbacks();

// The frame events: XR begin, the new input's before-render update and the
// scripts' before-render event; the end of the frame (the end-of-frame
// delayed calls, then XR's end when flag); XR's post-present when flag.
void PlayerSendFrameStarted();
void PlayerSendFrameComplete(bool flag);
void PlayerSendFramePostPresent(bool flag);

// Releases the render textures and buffers the pool kept unused for 15
// collections, and the text rendering's unused data.
void PlayerCleanupCachedData();

#pragma once
// What the graphics device can do. Only the fields read so far; the device
// fills them when it starts.

struct GraphicsCaps
{
    // Largest swap interval the device presents with (the quality settings'
    // vertical-sync counts run from 0 to 4).
    int maxVSyncCount = 4;
    // The frame reaches the screen through a blit of the screen manager's
    // blit texture.
    bool presentThroughBlit = false;
    // Textures can load and drop single mip levels.
    bool hasMipStreaming = false;
};

GraphicsCaps& GetGraphicsCaps();

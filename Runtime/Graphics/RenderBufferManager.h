#pragma once
// The pool of temporary render textures and buffers. Nothing is pooled yet:
// temporary render textures come with the texture system.

namespace RenderBufferManager
{
    // Releases the pooled textures and buffers not used during the last
    // `frames` collections; 0 releases every unused one.
    void GarbageCollect(int frames);
}

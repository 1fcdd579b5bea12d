#pragma once
// The pool of temporary render textures and buffers. Nothing is pooled yet:
// temporary render textures come with the texture system, and with them the
// pools' nodes; until then the manager exists between its start-up and its
// clean-up and holds nothing.

namespace RenderBufferManager
{
    // At engine start-up without graphics, before the modules start.
    void InitRenderBufferManager();
    // At engine clean-up, once every object is gone.
    void CleanupRenderBufferManager();
    bool IsInitialized();

    // Releases the pooled textures and buffers not used during the last
    // `frames` collections; 0 releases every unused one.
    void GarbageCollect(int frames);
}

#pragma once
// The pool of temporary render textures: a texture given back stays in the
// pool for the next request of the same description, until a collection
// finds it unused for long enough. Exists from InitRenderBufferManager to
// CleanupRenderBufferManager; without it requests get nothing and the rest
// does nothing. Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderTexture;

namespace RenderBufferManager
{
    void InitRenderBufferManager();
    // Deletes every pooled texture and the pool.
    void CleanupRenderBufferManager();
    bool IsInitialized();

    // A created texture of that description, from the pool when a free one
    // fits; null without the pool or a device.
    RenderTexture* GetTempBuffer(int width, int height, GraphicsFormat colorFormat, DepthBufferFormat depthFormat);
    // Back into the pool; a texture the pool did not hand out is ignored.
    void ReleaseTempBuffer(RenderTexture* texture);

    // Deletes the free textures not used during the last `frames`
    // collections; 0 deletes every free one. Counts one collection.
    void GarbageCollect(int frames);
    // Deletes every pooled texture, handed out or not; the pool stays.
    void Cleanup();

    // Pooled textures, handed out and free.
    int GetPooledCount();
    int GetFreeCount();
}

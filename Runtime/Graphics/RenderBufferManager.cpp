#include "Runtime/Graphics/RenderBufferManager.h"

namespace
{
    // Main thread only.
    bool gRenderBufferManagerInitialized = false;
}

void RenderBufferManager::InitRenderBufferManager()
{
    gRenderBufferManagerInitialized = true;
}

void RenderBufferManager::CleanupRenderBufferManager()
{
    gRenderBufferManagerInitialized = false;
}

bool RenderBufferManager::IsInitialized()
{
    return gRenderBufferManagerInitialized;
}

void RenderBufferManager::GarbageCollect(int frames)
{
    (void)frames;
}

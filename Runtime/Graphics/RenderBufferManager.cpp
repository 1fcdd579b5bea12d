#include "Runtime/Graphics/RenderBufferManager.h"

void RenderBufferManager::GarbageCollect(int frames)
{
    (void)frames;
}

#include "Runtime/Graphics/RenderBufferManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/RenderTexture.h"

#include <vector>

namespace
{
    struct PooledTexture
    {
        RenderTexture* texture;
        GraphicsFormat colorFormat;
        DepthBufferFormat depthFormat;
        bool inUse;
        // The collection during which it was last handed out or given back.
        int lastUsedCollection;
    };

    struct Pool
    {
        std::vector<PooledTexture> textures;
        int collection = 0;
    };

    Pool* s_Pool = nullptr;

    void DeleteTexture(PooledTexture& pooled)
    {
        OZMAR_DELETE(pooled.texture, kMemTexture);
    }
}

void RenderBufferManager::InitRenderBufferManager()
{
    if (s_Pool == nullptr)
        s_Pool = OZMAR_NEW(Pool, kMemTexture)();
}

void RenderBufferManager::CleanupRenderBufferManager()
{
    if (s_Pool == nullptr)
        return;
    Cleanup();
    OZMAR_DELETE(s_Pool, kMemTexture);
}

bool RenderBufferManager::IsInitialized()
{
    return s_Pool != nullptr;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, GraphicsFormat colorFormat, DepthBufferFormat depthFormat)
{
    if (s_Pool == nullptr)
        return nullptr;
    for (PooledTexture& pooled : s_Pool->textures)
    {
        if (pooled.inUse || pooled.texture->GetWidth() != width || pooled.texture->GetHeight() != height
            || pooled.colorFormat != colorFormat || pooled.depthFormat != depthFormat)
            continue;
        // A free one may have lost its surfaces to RenderTexture::ReleaseAll.
        if (!pooled.texture->Create())
            return nullptr;
        pooled.inUse = true;
        pooled.lastUsedCollection = s_Pool->collection;
        return pooled.texture;
    }
    RenderTexture* texture = OZMAR_NEW(RenderTexture, kMemTexture)(width, height, colorFormat, depthFormat);
    if (!texture->Create())
    {
        OZMAR_DELETE(texture, kMemTexture);
        return nullptr;
    }
    s_Pool->textures.push_back(PooledTexture { texture, colorFormat, depthFormat, true, s_Pool->collection });
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (s_Pool == nullptr || texture == nullptr)
        return;
    for (PooledTexture& pooled : s_Pool->textures)
    {
        if (pooled.texture == texture)
        {
            pooled.inUse = false;
            pooled.lastUsedCollection = s_Pool->collection;
            return;
        }
    }
}

void RenderBufferManager::GarbageCollect(int frames)
{
    if (s_Pool == nullptr)
        return;
    std::vector<PooledTexture>& textures = s_Pool->textures;
    size_t kept = 0;
    for (PooledTexture& pooled : textures)
    {
        if (!pooled.inUse && s_Pool->collection - pooled.lastUsedCollection >= frames)
            DeleteTexture(pooled);
        else
            textures[kept++] = pooled;
    }
    textures.resize(kept);
    ++s_Pool->collection;
}

void RenderBufferManager::Cleanup()
{
    if (s_Pool == nullptr)
        return;
    for (PooledTexture& pooled : s_Pool->textures)
        DeleteTexture(pooled);
    s_Pool->textures.clear();
}

int RenderBufferManager::GetPooledCount()
{
    return s_Pool != nullptr ? int(s_Pool->textures.size()) : 0;
}

int RenderBufferManager::GetFreeCount()
{
    int free = 0;
    if (s_Pool != nullptr)
    {
        for (const PooledTexture& pooled : s_Pool->textures)
            free += pooled.inUse ? 0 : 1;
    }
    return free;
}

#include "Runtime/Graphics/TextureStreamingManager.h"

namespace
{
    bool gFeatureEnabled = false;
    bool gAddAllGameCameras = true;

    dynamic_array<TextureStreamingVirtualCamera>& VirtualCameras()
    {
        static dynamic_array<TextureStreamingVirtualCamera> cameras(kMemTextureStreaming);
        return cameras;
    }
}

void TextureStreamingManager::Update()
{
    // Without streamed textures there is nothing to weigh the viewpoints for.
    VirtualCameras().clear_dealloc();
}

bool TextureStreamingManager::GetIsFeatureEnabled()
{
    return gFeatureEnabled;
}

void TextureStreamingManager::SetIsFeatureEnabled(bool enabled)
{
    gFeatureEnabled = enabled;
}

bool TextureStreamingManager::GetAddAllGameCameras()
{
    return gAddAllGameCameras;
}

void TextureStreamingManager::SetAddAllGameCameras(bool add)
{
    gAddAllGameCameras = add;
}

void TextureStreamingManager::AddVirtualCamera(const TextureStreamingVirtualCamera& camera)
{
    VirtualCameras().push_back(camera);
}

const dynamic_array<TextureStreamingVirtualCamera>& TextureStreamingManager::GetVirtualCameras()
{
    return VirtualCameras();
}

#include "Runtime/Graphics/TextureStreamingManager.h"

void TextureStreamingManager::Update()
{
}

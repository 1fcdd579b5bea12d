#include "Runtime/Camera/RenderManager.h"

namespace
{
    RenderManager gWithoutCameras;
    RenderManager* gInstalled = nullptr;
}

RenderManager& GetRenderManager()
{
    return gInstalled != nullptr ? *gInstalled : gWithoutCameras;
}

void SetRenderManager(RenderManager* manager)
{
    gInstalled = manager;
}

#include "Runtime/Camera/RendererScene.h"

namespace
{
    RendererScene gRendererScene;
}

RendererScene& GetRendererScene()
{
    return gRendererScene;
}

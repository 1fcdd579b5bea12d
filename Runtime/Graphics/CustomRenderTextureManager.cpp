#include "Runtime/Graphics/CustomRenderTextureManager.h"

void CustomRenderTextureManager::Update(bool includeAll)
{
    (void)includeAll;
}

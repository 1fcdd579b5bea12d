#pragma once
// Updates the render textures that shaders fill each frame. None exists yet.

namespace CustomRenderTextureManager
{
    // includeAll: also the textures set to update on demand only.
    void Update(bool includeAll);
}

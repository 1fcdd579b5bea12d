#pragma once
// The scene's renderers as the built-in render loops see them. No renderer
// component exists yet: there is nobody to tell of visibility and no
// renderer added for a single frame.

class RendererScene
{
public:
    // Tells renderers that no camera saw last frame that they became invisible.
    void NotifyInvisible() {}
    // Drops the renderers added for one frame only.
    void ClearIntermediateRenderers() {}
};

RendererScene& GetRendererScene();

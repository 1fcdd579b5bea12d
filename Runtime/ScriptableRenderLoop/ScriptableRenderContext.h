#pragma once
// The scriptable render pipeline's context. No render pipeline asset can be
// loaded yet, so the built-in render loops always draw.

class ScriptableRenderContext
{
public:
    // Whether a script render pipeline draws the frame instead of the built-in loops.
    static bool ShouldUseRenderPipeline();
    // Drops the renderers the pipeline added for this frame only.
    static void CleanupAllIntermediateRenderers();
};

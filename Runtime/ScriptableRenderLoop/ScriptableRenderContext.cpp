#include "Runtime/ScriptableRenderLoop/ScriptableRenderContext.h"

bool ScriptableRenderContext::ShouldUseRenderPipeline()
{
    return false;
}

void ScriptableRenderContext::CleanupAllIntermediateRenderers()
{
}

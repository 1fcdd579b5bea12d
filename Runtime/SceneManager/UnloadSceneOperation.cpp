#include "Runtime/SceneManager/UnloadSceneOperation.h"

UnloadSceneOperation::UnloadSceneOperation(MemLabelId label, int sceneHandle, UnloadSceneOptions options, const core::string& debugName)
    : PreloadManagerOperation(label)
    , m_SceneHandle(sceneHandle)
    , m_Options(options)
    , m_DebugName(debugName)
{
}

void UnloadSceneOperation::IntegrateMainThread()
{
    RuntimeSceneManager& manager = GetSceneManager();
    // A scene that went meanwhile leaves nothing to do.
    if (OzmarScene* scene = manager.GetScene(m_SceneHandle))
    {
        manager.UnloadSceneInternal(*scene, m_Options);
        manager.RemoveAndDeleteScene(*scene);
    }
    m_SceneHandle = 0;
    SetProgress(1.0f);
}

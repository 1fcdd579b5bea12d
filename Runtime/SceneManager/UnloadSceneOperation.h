#pragma once
// UnloadSceneOperation: unloads a scene through the preload manager, in
// order with the loads queued around it. Nothing happens on the loading
// thread; on the main thread the scene, when it still exists, is unloaded
// and removed.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/SceneManager/SceneManager.h"

class UnloadSceneOperation : public PreloadManagerOperation
{
public:
    UnloadSceneOperation(MemLabelId label, int sceneHandle, UnloadSceneOptions options, const core::string& debugName);

    void Perform() override {}
    void IntegrateMainThread() override;
    const char* GetDebugName() override { return m_DebugName.c_str(); }

    // 0 once integrated.
    int GetSceneHandle() const { return m_SceneHandle; }
    UnloadSceneOptions GetOptions() const { return m_Options; }

private:
    int m_SceneHandle;
    UnloadSceneOptions m_Options;
    core::string m_DebugName;
};

#pragma once
// The render manager: the cameras of the loaded scenes and the frame's
// renderer updates. Cameras join the on-screen list in depth order; the
// display pass walks it inside one "Camera.Render" sample per camera. The
// camera component does not draw yet and no camera has a target texture, so
// the off-screen pass has nobody to render. Tests derive from the manager and
// install their own. Main thread only.

#include "Runtime/Utilities/dynamic_array.h"

class Camera;

class RenderManager
{
public:
    RenderManager();
    virtual ~RenderManager() {}

    // A camera that is listed already moves to its new place. While a pass
    // renders, additions and removals wait for its end.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Removals first, then additions, each in the order they were asked.
    void AddRemoveCamerasDelayed();
    // Instance identifiers front to back; an entry may no longer resolve.
    const dynamic_array<int>& GetOnscreenCameras() const { return m_Onscreen; }
    bool IsInsideRendering() const { return m_InsideRendering; }

    // The cameras that draw into render textures.
    virtual void RenderOffscreenCameras() {}
    // The enabled cameras that draw to the display, while it is active.
    virtual void RenderCameras(int displayIndex);
    virtual void UpdateAllRenderers() {}
    // The frame's rendering work that batch mode still needs (no drawing).
    virtual void BatchModeUpdate() {}
    virtual bool AreCamerasUsingMotionVectors() const { return false; }
    virtual void UpdatePreviousFrameMatrices() {}
    // The screen's rendering size changed: the cameras that draw to it
    // follow it.
    virtual void OnWindowSizeHasChanged() {}

private:
    dynamic_array<int> m_Onscreen;
    dynamic_array<int> m_CamerasToAdd;
    dynamic_array<int> m_CamerasToRemove;
    bool m_InsideRendering;
};

// The installed manager, or the engine's own.
RenderManager& GetRenderManager();
// Null puts the engine's own manager back.
void SetRenderManager(RenderManager* manager);

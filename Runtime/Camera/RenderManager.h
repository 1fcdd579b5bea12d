#pragma once
// The render manager: the cameras of the loaded scenes and the frame's
// renderer updates. No camera component exists yet, so the manager renders
// nothing; the camera system derives from it and installs its own. Main
// thread only.

class RenderManager
{
public:
    virtual ~RenderManager() {}

    // The cameras that draw into render textures.
    virtual void RenderOffscreenCameras() {}
    // The cameras that draw to the display.
    virtual void RenderCameras(int displayIndex) { (void)displayIndex; }
    virtual void UpdateAllRenderers() {}
    // The frame's rendering work that batch mode still needs (no drawing).
    virtual void BatchModeUpdate() {}
    virtual bool AreCamerasUsingMotionVectors() const { return false; }
    virtual void UpdatePreviousFrameMatrices() {}
    // The screen's rendering size changed: the cameras that draw to it
    // follow it.
    virtual void OnWindowSizeHasChanged() {}
};

// The installed manager, or the one without cameras.
RenderManager& GetRenderManager();
// Null puts the manager without cameras back.
void SetRenderManager(RenderManager* manager);

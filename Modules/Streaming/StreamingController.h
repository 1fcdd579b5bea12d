#pragma once
// A behaviour that hands its game object's viewpoint to the texture mip
// streaming each frame, with its own mip bias. While the object's camera is
// disabled it can keep streaming for a while ("preloading"), so the
// camera's textures are there when it is switched on; at the end of the
// time it may switch that camera on and another one off. Main thread only.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/TextureStreamingManager.h"

class Camera;

class StreamingController : public Behaviour
{
    DECLARE_OBJECT_CLASS(StreamingController, Behaviour)
    DECLARE_OBJECT_SERIALIZE()
public:
    StreamingController(MemLabelId label, ObjectCreationMode mode);

    void Reset() override;

    // True without a camera or with an enabled one, else while preloading.
    bool GetStreamingActive() const;
    // Nothing while the object's camera exists and is enabled. A timeout of
    // 0 preloads until cancelled; cameraToDisable may be null.
    void SetPreloading(float timeout, bool activateCameraOnTimeout, Camera* cameraToDisable);
    void CancelPreloading();
    bool IsPreloading() const { return m_Preloading; }
    float GetPreloadTimeout() const { return m_PreloadTimeout; }

    // The viewpoint without mip bias and aspect; false when it cannot be had.
    bool GetCameraLodParams(TextureStreamingVirtualCamera& params) const;
    float GetAspect() const;

    float GetStreamingMipmapBias() const { return m_StreamingMipmapBias; }
    void SetStreamingMipmapBias(float bias) { m_StreamingMipmapBias = bias; }

    // The preload countdown.
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The object's camera on, then the camera to disable off.
    void ActivateOnTimeout();

private:
    Camera* GetCamera() const;

    float m_StreamingMipmapBias;
    float m_PreloadTimeout;
    bool m_Preloading;
    bool m_ActivateOnTimeout;
    PPtr<Camera> m_CameraToDisable;
    BehaviourListNode m_UpdateNode;
};

template<typename TransferFunction>
void StreamingController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StreamingMipmapBias, "m_StreamingMipmapBias");
}

// Where the countdown reads the frame's delta time; the default reads the
// time manager's scaled delta (0 while there is none). Null restores it.
typedef float (*StreamingDeltaTimeSource)();
void SetStreamingDeltaTimeSource(StreamingDeltaTimeSource source);

namespace StreamingControllerClasses
{
    void RegisterClasses();
}

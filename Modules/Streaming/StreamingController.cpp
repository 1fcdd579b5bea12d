#include "Modules/Streaming/StreamingController.h"

#include "Modules/Streaming/StreamingManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Transform/Transform.h"

OZMAR_CLASS_TRAITS(StreamingController, "", "StreamingController", 1542919678, kTypeFlagSealed)

IMPLEMENT_OBJECT_SERIALIZE(StreamingController)

namespace
{
    // Ahead of the default order, so the countdown has run before scripts look.
    const int kStreamingControllerExecutionOrder = -1;
    const float kDefaultFieldOfView = 60.0f;

    float TimeManagerDeltaTime()
    {
        const TimeManager* timeManager = GetTimeManagerPtr();
        return timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f;
    }

    StreamingDeltaTimeSource gDeltaTimeSource = &TimeManagerDeltaTime;
}

void SetStreamingDeltaTimeSource(StreamingDeltaTimeSource source)
{
    gDeltaTimeSource = source != nullptr ? source : &TimeManagerDeltaTime;
}

StreamingController::StreamingController(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_StreamingMipmapBias(0.0f)
    , m_PreloadTimeout(0.0f)
    , m_Preloading(false)
    , m_ActivateOnTimeout(false)
    , m_CameraToDisable()
    , m_UpdateNode(this)
{
}

void StreamingController::Reset()
{
    Super::Reset();
    m_Preloading = false;
    m_ActivateOnTimeout = false;
    m_StreamingMipmapBias = 0.0f;
    m_PreloadTimeout = 0.0f;
}

Camera* StreamingController::GetCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

bool StreamingController::GetStreamingActive() const
{
    const Camera* camera = GetCamera();
    if (camera == nullptr || camera->GetEnabled())
        return true;
    return m_Preloading;
}

void StreamingController::SetPreloading(float timeout, bool activateCameraOnTimeout, Camera* cameraToDisable)
{
    const Camera* camera = GetCamera();
    if (camera != nullptr && camera->GetEnabled())
        return;
    m_Preloading = true;
    m_PreloadTimeout = timeout;
    m_ActivateOnTimeout = activateCameraOnTimeout;
    m_CameraToDisable.SetInstanceID(cameraToDisable != nullptr ? cameraToDisable->GetInstanceID() : 0);
}

void StreamingController::CancelPreloading()
{
    m_Preloading = false;
    m_PreloadTimeout = 0.0f;
}

bool StreamingController::GetCameraLodParams(TextureStreamingVirtualCamera& params) const
{
    // A camera's viewpoint comes from its culling parameters, which the
    // camera does not compute yet: such a controller has none to give.
    if (GetCamera() != nullptr)
        return false;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    const ScreenManager* screen = GetScreenManagerPtr();
    params.isOrthographic = 0;
    params.cameraPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    params.fieldOfView = kDefaultFieldOfView;
    params.orthographicSize = 1.0f;
    params.cameraPixelHeight = screen != nullptr ? screen->GetHeight() : 0;
    params.mipBias = 0.0f;
    params.aspect = 1.0f;
    return true;
}

float StreamingController::GetAspect() const
{
    return 1.0f;
}

void StreamingController::Update()
{
    if (!IsWorldPlaying() || !m_Preloading)
        return;
    const Camera* camera = GetCamera();
    if (camera != nullptr && camera->GetEnabled())
    {
        // The camera streams by itself now.
        m_Preloading = false;
        return;
    }
    if (m_PreloadTimeout == 0.0f)
        return;
    // A countdown that reaches 0 has run out: left at 0 it would mean no limit.
    const float deltaTime = gDeltaTimeSource();
    if (deltaTime < m_PreloadTimeout)
    {
        m_PreloadTimeout -= deltaTime;
        return;
    }
    if (m_ActivateOnTimeout)
        ActivateOnTimeout();
    m_Preloading = false;
}

void StreamingController::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, kStreamingControllerExecutionOrder);
    if (StreamingManager* manager = GetStreamingManagerPtr())
        manager->AddStreamingController(this);
}

void StreamingController::RemoveFromManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    if (StreamingManager* manager = GetStreamingManagerPtr())
        manager->RemoveStreamingController(this);
}

void StreamingController::ActivateOnTimeout()
{
    if (Camera* camera = GetCamera())
        camera->SetEnabled(true);
    if (m_CameraToDisable.IsNull())
        return;
    if (Camera* other = m_CameraToDisable)
        other->SetEnabled(false);
}

void StreamingControllerClasses::RegisterClasses()
{
    RegisterOzmarClass<StreamingController>("Streaming");
}

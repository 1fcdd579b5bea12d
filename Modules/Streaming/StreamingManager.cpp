#include "Modules/Streaming/StreamingManager.h"

#include "Modules/Streaming/StreamingController.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Graphics/TextureStreamingManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"

#include <algorithm>

OZMAR_CLASS_TRAITS(StreamingManager, "", "StreamingManager", 1403656975, kTypeFlagSealed)

StreamingManager::StreamingManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Controllers(kMemManager)
{
    TextureStreamingManager::SetAddAllGameCameras(false);
    REGISTER_PLAYERLOOP_CALL(EarlyUpdate, UpdateStreamingManager, StreamingManager::PlayerLoopHandlerStatic);
}

StreamingManager::~StreamingManager()
{
}

void StreamingManager::AddStreamingController(StreamingController* controller)
{
    m_Controllers.push_back(controller != nullptr ? controller->GetInstanceID() : 0);
}

void StreamingManager::RemoveStreamingController(StreamingController* controller)
{
    const int instanceID = controller != nullptr ? controller->GetInstanceID() : 0;
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), instanceID), m_Controllers.end());
}

void StreamingManager::Update()
{
    for (size_t i = 0; i < m_Controllers.size(); ++i)
    {
        const StreamingController* controller = PPtr<StreamingController>(m_Controllers[i]);
        if (controller == nullptr || !controller->GetStreamingActive())
            continue;
        TextureStreamingVirtualCamera camera;
        if (!controller->GetCameraLodParams(camera))
            continue;
        camera.mipBias = controller->GetStreamingMipmapBias();
        camera.aspect = controller->GetAspect();
        TextureStreamingManager::AddVirtualCamera(camera);
    }
    // The other cameras join once the render manager keeps camera lists and
    // a camera computes its culling parameters.
}

void StreamingManager::PlayerLoopHandlerStatic()
{
    if (!GetGraphicsCaps().hasMipStreaming || !TextureStreamingManager::GetIsFeatureEnabled())
        return;
    if (StreamingManager* manager = GetStreamingManagerPtr())
        manager->Update();
}

StreamingManager* GetStreamingManagerPtr()
{
    // Data can put an object of another class into the slot.
    Object* manager = GetManagerPtrFromContext(ManagerContext::kStreamingManager);
    return manager != nullptr && manager->Is<StreamingManager>() ? static_cast<StreamingManager*>(manager) : nullptr;
}

void StreamingManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<StreamingManager>("Streaming");
}

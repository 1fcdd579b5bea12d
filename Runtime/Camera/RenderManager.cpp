#include "Runtime/Camera/RenderManager.h"

#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"

#include <algorithm>

namespace
{
    profiling::Marker gCameraRenderMarker(profiling::kRender, "Camera.Render", 0);

    RenderManager gEngineManager;
    RenderManager* gInstalled = nullptr;

    // An emptied list gives its memory back: the engine's manager lives
    // until the process ends.
    void Erase(dynamic_array<int>& list, int instanceID)
    {
        list.erase(std::remove(list.begin(), list.end(), instanceID), list.end());
        if (list.empty())
            list.clear_dealloc();
    }

    void MoveInto(dynamic_array<int>& from, dynamic_array<int>& to)
    {
        to.assign(from.begin(), from.end());
        from.clear_dealloc();
    }

    Camera* Resolve(int instanceID)
    {
        Object* object = instanceID != 0 ? Object::LookUpInstanceID(instanceID) : nullptr;
        return object != nullptr && object->Is<Camera>() ? static_cast<Camera*>(object) : nullptr;
    }
}

RenderManager::RenderManager()
    : m_Onscreen(kMemRenderer)
    , m_CamerasToAdd(kMemRenderer)
    , m_CamerasToRemove(kMemRenderer)
    , m_InsideRendering(false)
{
}

void RenderManager::AddCamera(Camera* camera)
{
    const int instanceID = camera != nullptr ? camera->GetInstanceID() : 0;
    if (m_InsideRendering)
    {
        Erase(m_CamerasToRemove, instanceID);
        m_CamerasToAdd.push_back(instanceID);
        return;
    }
    Erase(m_CamerasToAdd, instanceID);
    Erase(m_CamerasToRemove, instanceID);
    Erase(m_Onscreen, instanceID);
    if (camera == nullptr)
        return;

    // Behind the cameras of equal depth; a NaN depth never compares greater.
    const float depth = camera->GetDepth();
    size_t at = 0;
    for (; at < m_Onscreen.size(); ++at)
    {
        const Camera* listed = Resolve(m_Onscreen[at]);
        if (listed != nullptr && listed->GetDepth() > depth)
            break;
    }
    m_Onscreen.insert(m_Onscreen.begin() + at, instanceID);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int instanceID = camera != nullptr ? camera->GetInstanceID() : 0;
    Erase(m_CamerasToAdd, instanceID);
    Erase(m_CamerasToRemove, instanceID);
    if (m_InsideRendering)
        m_CamerasToRemove.push_back(instanceID);
    else
        Erase(m_Onscreen, instanceID);
}

void RenderManager::AddRemoveCamerasDelayed()
{
    // By identifier: a camera destroyed during the pass no longer resolves,
    // and its entry would otherwise stay listed for good.
    dynamic_array<int> removals(kMemTempAlloc);
    MoveInto(m_CamerasToRemove, removals);
    for (int instanceID : removals)
        Erase(m_Onscreen, instanceID);
    dynamic_array<int> additions(kMemTempAlloc);
    MoveInto(m_CamerasToAdd, additions);
    for (int instanceID : additions)
        AddCamera(Resolve(instanceID));
}

void RenderManager::RenderCameras(int displayIndex)
{
    m_InsideRendering = true;
    GfxDevice* device = GetGfxDevicePtr();
    for (size_t i = 0; i < m_Onscreen.size(); ++i)
    {
        Camera* camera = Resolve(m_Onscreen[i]);
        if (camera == nullptr || !camera->GetEnabled() || camera->GetTargetDisplay() != displayIndex
            || !OzmarDisplayManager_DisplayActiveAt(displayIndex))
            continue;
        profiler_begin_object(&gCameraRenderMarker, camera);
        if (device != nullptr)
            device->BeginProfileEvent(gCameraRenderMarker.GetName());
        // The camera's culling and drawing join here with the camera system.
        if (device != nullptr)
            device->EndProfileEvent();
        profiler_end(&gCameraRenderMarker);
    }
    m_InsideRendering = false;
    AddRemoveCamerasDelayed();
}

RenderManager& GetRenderManager()
{
    return gInstalled != nullptr ? *gInstalled : gEngineManager;
}

void SetRenderManager(RenderManager* manager)
{
    gInstalled = manager;
}

#include "Runtime/Camera/Camera.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"

OZMAR_CLASS_TRAITS(Camera, "", "Camera", 20, kTypeFlagSealed)

Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Depth(0.0f)
    , m_TargetDisplay(0)
{
}

void Camera::AddToManager()
{
    GetRenderManager().AddCamera(this);
}

void Camera::RemoveFromManager()
{
    GetRenderManager().RemoveCamera(this);
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsAddedToManager())
        GetRenderManager().AddCamera(this);
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    for (ImageFilter& existing : m_ImageFilters)
    {
        if (existing.Matches(filter))
        {
            existing = filter;
            return;
        }
    }
    m_ImageFilters.push_back(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    for (size_t i = 0; i < m_ImageFilters.size(); ++i)
    {
        if (m_ImageFilters[i].Matches(filter))
        {
            m_ImageFilters.erase(m_ImageFilters.begin() + i);
            return;
        }
    }
}

namespace
{
    void RegisterCameraClass()
    {
        RegisterOzmarClass<Camera>("Core");
    }

    StaticClassRegistration gCameraRegistration(&RegisterCameraClass);
}

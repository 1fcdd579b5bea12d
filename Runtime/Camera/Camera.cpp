#include "Runtime/Camera/Camera.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

OZMAR_CLASS_TRAITS(Camera, "", "Camera", 20, kTypeFlagSealed)

Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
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

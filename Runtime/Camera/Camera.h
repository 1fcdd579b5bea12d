#pragma once
// The camera component, so far only its list of image filters: the filters
// of the components on its game object, in the order they were added. The
// camera system grows it into the component that renders. Main thread.

#include "Runtime/Camera/ImageFilter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour)
public:
    Camera(MemLabelId label, ObjectCreationMode mode);

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // A filter of the same component and function is replaced, not doubled.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    const dynamic_array<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }

private:
    dynamic_array<ImageFilter> m_ImageFilters;
};

#pragma once
// The camera component, so far its place among the cameras (depth, target
// display) and its list of image filters: the filters of the components on
// its game object, in the order they were added. It joins the render
// manager while enabled. The camera system grows it into the component that
// renders. Main thread.

#include "Runtime/Camera/ImageFilter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour)
public:
    Camera(MemLabelId label, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;

    // Cameras render in increasing depth; a change moves a listed camera.
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    // The display it draws to, 0 the main one.
    int GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int displayIndex) { m_TargetDisplay = displayIndex; }

    // A filter of the same component and function is replaced, not doubled.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    const dynamic_array<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }

private:
    float m_Depth;
    int m_TargetDisplay;
    dynamic_array<ImageFilter> m_ImageFilters;
};

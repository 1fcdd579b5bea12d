#pragma once
// Loads and drops texture mip levels as the cameras need them. No texture
// streams yet: the step has nothing to schedule, so the viewpoints handed in
// for a frame are only kept until the frame's step. Main thread only.

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

// One viewpoint to stream for, in this field order.
struct TextureStreamingVirtualCamera
{
    int32_t isOrthographic;
    Vector3f cameraPosition;
    float fieldOfView; // degrees
    float orthographicSize;
    int32_t cameraPixelHeight;
    float mipBias;
    float aspect;
};

namespace TextureStreamingManager
{
    // Ends the frame's use of its viewpoints.
    void Update();

    // Whether mip streaming is on; off by default.
    bool GetIsFeatureEnabled();
    void SetIsFeatureEnabled(bool enabled);
    // Whether the step adds every game camera by itself; on by default. The
    // streaming module turns it off and adds the cameras instead.
    bool GetAddAllGameCameras();
    void SetAddAllGameCameras(bool add);

    // A viewpoint for the current frame.
    void AddVirtualCamera(const TextureStreamingVirtualCamera& camera);
    const dynamic_array<TextureStreamingVirtualCamera>& GetVirtualCameras();
}

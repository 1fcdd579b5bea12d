#pragma once
// Installed by the 3D physics raycast class.

#include "Runtime/Math/Simd/vec-soa.h"

#include <stddef.h>

class AABB;

class IRaycast
{
public:
    virtual ~IRaycast() {}

    // Whether any of the boxes (centre and extents) overlaps any of the four
    // boxes whose centres and extents sit lane by lane in the two vectors.
    // Touching faces count as overlap; no boxes is no overlap.
    bool IntersectAny(const math::floatNx3& centres, const math::floatNx3& extents, const AABB* boxes, size_t count) const;
};

IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* implementation);

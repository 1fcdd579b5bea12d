#include "Runtime/Interfaces/IRaycast.h"

#include "Runtime/Geometry/AABB.h"

bool IRaycast::IntersectAny(const math::floatNx3& centres, const math::floatNx3& extents, const AABB* boxes, size_t count) const
{
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& boxCentre = boxes[i].GetCenter();
        const Vector3f& boxExtent = boxes[i].GetExtent();
        const auto overlapX = math::abs(centres.x - math::floatN(boxCentre.x)) <= extents.x + math::floatN(boxExtent.x);
        const auto overlapY = math::abs(centres.y - math::floatN(boxCentre.y)) <= extents.y + math::floatN(boxExtent.y);
        const auto overlapZ = math::abs(centres.z - math::floatN(boxCentre.z)) <= extents.z + math::floatN(boxExtent.z);
        if (math::any(overlapX & overlapY & overlapZ))
            return true;
    }
    return false;
}

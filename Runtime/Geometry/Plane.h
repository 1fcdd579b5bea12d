#pragma once
// A plane: the signed distance of p is Dot(normal, p) + distance; a plane set
// (a frustum) counts the positive side as inside.

#include "Runtime/Math/Vector3.h"

class Plane
{
public:
    Vector3f normal;
    float distance;

    Plane() = default;
    Plane(const Vector3f& n, float d) : normal(n), distance(d) {}

    const Vector3f& GetNormal() const { return normal; }

    void SetInvalid() { normal = Vector3f::zero; distance = 0.0f; }

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
    // True on the side the normal points to.
    bool GetSide(const Vector3f& p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(const Vector3f& a, const Vector3f& b) const
    {
        const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }

    // Survives nearly degenerate normals; a zero normal becomes (0, 1, 0)
    // with the distance set to 0.
    void NormalizeRobust()
    {
        float invLength;
        normal = ::NormalizeRobust(normal, invLength);
        distance *= invLength;
    }
};

#pragma once
// A ray: origin and direction, stored as given (no normalisation). The sphere
// tests read the direction as unit length; the others accept any length.

#include "Runtime/Math/Vector3.h"

class Ray
{
public:
    Vector3f m_Origin;
    Vector3f m_Direction;

    Ray() = default;
    Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}

    const Vector3f& GetOrigin() const { return m_Origin; }
    const Vector3f& GetDirection() const { return m_Direction; }
};

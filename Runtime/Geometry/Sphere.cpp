#include "Runtime/Geometry/Sphere.h"

void Sphere::Set(const Vector3f& p)
{
    m_Center = p;
    m_Radius = 0.0f;
}

void Sphere::Set(const Vector3f& p0, const Vector3f& p1)
{
    const Vector3f half = (p1 - p0) * 0.5f;
    m_Center = p0 + half;
    m_Radius = Magnitude(half);
}

bool Sphere::IsInside(const Sphere& other) const
{
    const float room = other.m_Radius - m_Radius;
    return room > 0.0f && SqrMagnitude(other.m_Center - m_Center) <= room * room;
}

bool Sphere::Intersect(const Sphere& other) const
{
    const float reach = m_Radius + other.m_Radius;
    return reach * reach > SqrMagnitude(other.m_Center - m_Center);
}

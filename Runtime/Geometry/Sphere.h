#pragma once
// A sphere: centre and radius.

#include "Runtime/Math/Vector3.h"

class Sphere
{
public:
    Vector3f m_Center;
    float m_Radius;

    Sphere() = default;
    Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }

    // The point itself with radius 0.
    void Set(const Vector3f& p);
    // The sphere with the segment p0 to p1 as diameter.
    void Set(const Vector3f& p0, const Vector3f& p1);

    // Whether this sphere lies inside the other and is smaller; touching it
    // from inside counts, an identical sphere does not.
    bool IsInside(const Sphere& other) const;
    // Strict: spheres that only touch from outside do not intersect.
    bool Intersect(const Sphere& other) const;
};

#pragma once
// A capsule: the segment from start to end swept by the radius.

#include "Runtime/Math/Vector3.h"

class Capsule
{
public:
    Vector3f m_Start;
    Vector3f m_End;
    float m_Radius;

    Capsule() = default;
    Capsule(const Vector3f& start, const Vector3f& end, float radius) : m_Start(start), m_End(end), m_Radius(radius) {}
};

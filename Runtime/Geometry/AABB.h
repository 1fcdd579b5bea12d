#pragma once
// Axis-aligned boxes: AABB (centre and half-size) as renderers, meshes and
// culling carry it, and MinMaxAABB (two corners) for accumulating points.
// Pure values: no allocation, callable from any thread.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

namespace UnitTest { class MemoryOutStream; }

class MinMaxAABB;

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box) { FromMinMaxAABB(box); }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }

    Vector3f CalculateMin() const { return m_Center - m_Extent; }
    Vector3f CalculateMax() const { return m_Center + m_Extent; }

    // Corner i takes +extent on x when bit 0 of i is set, on y for bit 1 and
    // on z for bit 2: (-,-,-), (+,-,-), (-,+,-), (+,+,-), (-,-,+), ...
    void CalculateVertices(Vector3f* out) const;

    // Faces count as inside; a NaN point passes every comparison.
    bool IsInside(const Vector3f& p) const;

    // Grows through the corners and back, which loses precision.
    void SlowLossyEncapsulate(const Vector3f& p);
    // Adds the amount to every extent.
    void Expand(float amount) { m_Extent += Vector3f(amount, amount, amount); }

    void FromMinMaxAABB(const MinMaxAABB& box);

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }

    static const char* GetTypeString() { return "AABB"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    static const AABB zero;
};

class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    // The empty box: +infinity below, -infinity above, so encapsulating
    // anything into it yields exactly that thing.
    MinMaxAABB() : m_Min(Vector3f::infinityVec), m_Max(-Vector3f::infinityVec) {}
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.CalculateMin()), m_Max(box.CalculateMax()) {}

    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }

    void Init() { m_Min = Vector3f::infinityVec; m_Max = -Vector3f::infinityVec; }

    // Only strictly smaller (larger) values are taken, so a NaN component
    // changes nothing and the empty box adds nothing.
    void Encapsulate(const Vector3f& p);
    void Encapsulate(const MinMaxAABB& b);
    void Encapsulate(const AABB& b);

    void Expand(float amount) { Expand(Vector3f(amount, amount, amount)); }
    void Expand(const Vector3f& amount) { m_Min -= amount; m_Max += amount; }

    // (min.x, min.y, min.z), (max.x, min.y, min.z), (max.x, max.y, min.z),
    // (min.x, max.y, min.z), then the same four at max.z: the order of the
    // frustum corners, unlike AABB::CalculateVertices.
    void CalculateVertices(Vector3f* out) const;

    bool IsInside(const Vector3f& p) const;

    // Invalid only when a corner is still the empty box's on all three axes;
    // a finite box whose min lies above its max counts as valid.
    bool IsValid() const;

    static const char* GetTypeString() { return "MinMaxAABB"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// Fast: the centre as a point, the extents through the absolute 3x3 part.
// Exact for the image of the box under the linear part; never shrinks it.
void TransformAABB(const AABB& b, const Matrix4x4f& m, AABB& out);
void TransformAABB(const AABB& b, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// By the inverse of position and rotation.
void InverseTransformAABB(const AABB& b, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Through the eight transformed corners (affine, no divide by w).
void TransformAABBSlow(const AABB& b, const Matrix4x4f& m, AABB& out);
void TransformAABBSlow(const MinMaxAABB& b, const Matrix4x4f& m, MinMaxAABB& out);

float CalculateSqrDistance(const Vector3f& p, const AABB& b);
// A point inside or on the surface gives itself and 0.
void CalculateClosestPoint(const Vector3f& p, const AABB& b, Vector3f& closest, float& sqrDistance);

// Touching faces count as contained.
bool IsContainedInAABB(const AABB& inner, const AABB& outer);

// "(cx, cy, cz | ex, ey, ez)", for the failure texts of CHECK_EQUAL.
UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const AABB& b);

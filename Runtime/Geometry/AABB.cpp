#include "Runtime/Geometry/AABB.h"

#include "Runtime/Geometry/GeometryLanes.h"
#include "Runtime/Math/Matrix3x3.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

const AABB AABB::zero(Vector3f::zero, Vector3f::zero);
const math::int4 kXYZMask(-1, -1, -1, 0);

void AABB::CalculateVertices(Vector3f* out) const
{
    for (int i = 0; i < 8; ++i)
    {
        out[i] = Vector3f(
            (i & 1) ? m_Center.x + m_Extent.x : m_Center.x - m_Extent.x,
            (i & 2) ? m_Center.y + m_Extent.y : m_Center.y - m_Extent.y,
            (i & 4) ? m_Center.z + m_Extent.z : m_Center.z - m_Extent.z);
    }
}

bool AABB::IsInside(const Vector3f& p) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_Center[axis] - m_Extent[axis] > p[axis] || p[axis] > m_Center[axis] + m_Extent[axis])
            return false;
    }
    return true;
}

void AABB::SlowLossyEncapsulate(const Vector3f& p)
{
    const Vector3f low = min(p, CalculateMin());
    const Vector3f high = max(p, CalculateMax());
    m_Center = (low + high) * 0.5f;
    m_Extent = (high - low) * 0.5f;
}

void AABB::FromMinMaxAABB(const MinMaxAABB& box)
{
    m_Center = (box.m_Min + box.m_Max) * 0.5f;
    m_Extent = (box.m_Max - box.m_Min) * 0.5f;
}

void MinMaxAABB::Encapsulate(const Vector3f& p)
{
    Encapsulate(MinMaxAABB(p, p));
}

void MinMaxAABB::Encapsulate(const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (b.m_Min[axis] < m_Min[axis])
            m_Min[axis] = b.m_Min[axis];
        if (b.m_Max[axis] > m_Max[axis])
            m_Max[axis] = b.m_Max[axis];
    }
}

void MinMaxAABB::Encapsulate(const AABB& b)
{
    Encapsulate(MinMaxAABB(b));
}

void MinMaxAABB::CalculateVertices(Vector3f* out) const
{
    out[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    out[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    out[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    out[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    out[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    out[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    out[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    out[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

bool MinMaxAABB::IsInside(const Vector3f& p) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_Min[axis] > p[axis] || p[axis] > m_Max[axis])
            return false;
    }
    return true;
}

bool MinMaxAABB::IsValid() const
{
    return !(m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec);
}

namespace
{
    // Row i of the extent: sum over j of |R(i, j)| * extent(j).
    Vector3f RotateExtent(const Matrix3x3f& r, const Vector3f& e)
    {
        return Vector3f(
            Abs(r.Get(0, 0)) * e.x + Abs(r.Get(0, 1)) * e.y + Abs(r.Get(0, 2)) * e.z,
            Abs(r.Get(1, 0)) * e.x + Abs(r.Get(1, 1)) * e.y + Abs(r.Get(1, 2)) * e.z,
            Abs(r.Get(2, 0)) * e.x + Abs(r.Get(2, 1)) * e.y + Abs(r.Get(2, 2)) * e.z);
    }

    void AccumulateTransformedCorners(const Vector3f* corners, const Matrix4x4f& m, Vector3f& low, Vector3f& high)
    {
        low = Vector3f::infinityVec;
        high = -Vector3f::infinityVec;
        for (int i = 0; i < 8; ++i)
        {
            const Vector3f p = m.MultiplyPoint3(corners[i]);
            low = min(low, p);
            high = max(high, p);
        }
    }
}

void TransformAABB(const AABB& b, const Matrix4x4f& m, AABB& out)
{
    const Vector3f center = m.MultiplyPoint3(b.m_Center);
    const Vector3f& e = b.m_Extent;
    const Vector3f extent(
        Abs(m.Get(0, 0)) * e.x + Abs(m.Get(0, 1)) * e.y + Abs(m.Get(0, 2)) * e.z,
        Abs(m.Get(1, 0)) * e.x + Abs(m.Get(1, 1)) * e.y + Abs(m.Get(1, 2)) * e.z,
        Abs(m.Get(2, 0)) * e.x + Abs(m.Get(2, 1)) * e.y + Abs(m.Get(2, 2)) * e.z);
    out.m_Center = center;
    out.m_Extent = extent;
}

void TransformAABB(const AABB& b, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    const Vector3f extent = RotateExtent(r, b.m_Extent);
    out.m_Center = r.MultiplyVector3(b.m_Center) + position;
    out.m_Extent = extent;
}

void InverseTransformAABB(const AABB& b, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix(Conjugate(rotation), r);
    const Vector3f extent = RotateExtent(r, b.m_Extent);
    out.m_Center = r.MultiplyVector3(b.m_Center - position);
    out.m_Extent = extent;
}

void TransformAABBSlow(const AABB& b, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    b.CalculateVertices(corners);
    Vector3f low, high;
    AccumulateTransformedCorners(corners, m, low, high);
    out.m_Center = (low + high) * 0.5f;
    out.m_Extent = (high - low) * 0.5f;
}

void TransformAABBSlow(const MinMaxAABB& b, const Matrix4x4f& m, MinMaxAABB& out)
{
    Vector3f corners[8];
    b.CalculateVertices(corners);
    AccumulateTransformedCorners(corners, m, out.m_Min, out.m_Max);
}

float CalculateSqrDistance(const Vector3f& p, const AABB& b)
{
    const math::float4 outside = math::max(math::abs(LoadXYZ(p) - LoadXYZ(b.m_Center)) - LoadXYZ(b.m_Extent), math::float4(math::ZERO));
    return SumXYZ(outside * outside);
}

void CalculateClosestPoint(const Vector3f& p, const AABB& b, Vector3f& closest, float& sqrDistance)
{
    Vector3f d = p - b.m_Center;
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float e = b.m_Extent[axis];
        if (d[axis] < -e)
        {
            const float outside = d[axis] + e;
            sum += outside * outside;
            d[axis] = -e;
        }
        else if (d[axis] > e)
        {
            const float outside = d[axis] - e;
            sum += outside * outside;
            d[axis] = e;
        }
    }

    if (sum != 0.0f)
    {
        closest = b.m_Center + d;
        sqrDistance = sum;
    }
    else
    {
        closest = p;
        sqrDistance = 0.0f;
    }
}

bool IsContainedInAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.CalculateMin(), innerMax = inner.CalculateMax();
    const Vector3f outerMin = outer.CalculateMin(), outerMax = outer.CalculateMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(outerMin[axis] <= innerMin[axis] && innerMax[axis] <= outerMax[axis]))
            return false;
    }
    return true;
}

UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const AABB& b)
{
    stream << "(" << b.m_Center.x << ", " << b.m_Center.y << ", " << b.m_Center.z << " | "
           << b.m_Extent.x << ", " << b.m_Extent.y << ", " << b.m_Extent.z << ")";
    return stream;
}

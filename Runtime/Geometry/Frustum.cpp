#include "Runtime/Geometry/Frustum.h"

#include "Runtime/Geometry/Sphere.h"

namespace
{
    // Corner signs of edges 0 to 3 (and 4 to 11 modulo 4), and the step along
    // the face edge that starts there.
    const float kCornerSigns[4][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f }, { -1.0f, 1.0f } };
    const float kEdgeSteps[4][2] = { { 1.0f, 0.0f }, { 0.0f, 1.0f }, { -1.0f, 0.0f }, { 0.0f, -1.0f } };

    // 1: no value negative (an empty set too); -1: some negative, none
    // positive; 0 as soon as both signs occur. Zero and NaN count as neither.
    int ClassifyPoints(const Vector3f* points, int count, const Vector3f& planePoint, const Vector3f& normal)
    {
        bool anyPositive = false;
        bool anyNegative = false;
        for (int i = 0; i < count; ++i)
        {
            const float value = Dot(points[i] - planePoint, normal);
            if (value > 0.0f)
                anyPositive = true;
            else if (value < 0.0f)
                anyNegative = true;
            if (anyPositive && anyNegative)
                return 0;
        }
        return anyNegative ? -1 : 1;
    }

    // Whether one of the faces of f has every point of the other set in front.
    bool HasSeparatingFace(const Frustum& f, const Vector3f* points, int count)
    {
        const Vector3f forward(f.m_Rotation.Get(0, 2), f.m_Rotation.Get(1, 2), f.m_Rotation.Get(2, 2));
        const Vector3f d = forward * f.m_Far;
        if (ClassifyPoints(points, count, f.m_Origin + d, d) == 1)
            return true;
        if (f.m_Near > 0.0f && ClassifyPoints(points, count, f.m_Origin + d * (f.m_Near / f.m_Far), -d) == 1)
            return true;

        for (int side = 0; side < 2; ++side)
        {
            const Vector3f axis = side == 0 ? Vector3f(f.m_Rotation.Get(0, 0), f.m_Rotation.Get(1, 0), f.m_Rotation.Get(2, 0))
                                            : Vector3f(f.m_Rotation.Get(0, 1), f.m_Rotation.Get(1, 1), f.m_Rotation.Get(2, 1));
            const float extent = side == 0 ? f.m_RightExtent : f.m_UpExtent;
            for (float s = -1.0f; s <= 1.0f; s += 2.0f)
            {
                const Vector3f normal = s * f.m_Far * axis - extent * forward;
                const Vector3f point = f.m_Origin + d + s * extent * axis;
                if (ClassifyPoints(points, count, point, normal) == 1)
                    return true;
            }
        }
        return false;
    }
}

int Frustum::ComputeCorners(Vector3f* out) const
{
    int count = 0;
    const float nearScale = m_Near / m_Far;
    for (float sr = -1.0f; sr <= 1.0f; sr += 2.0f)
    {
        for (float su = -1.0f; su <= 1.0f; su += 2.0f)
        {
            const Vector3f offset = m_Rotation.MultiplyVector3(Vector3f(sr * m_RightExtent, su * m_UpExtent, m_Far));
            out[count++] = m_Origin + offset;
            if (m_Near > 0.0f)
                out[count++] = m_Origin + offset * nearScale;
        }
    }
    if (m_Near <= 0.0f)
        out[count++] = m_Origin;
    return count;
}

void Frustum::ComputePoints(dynamic_array<Vector3f>& out) const
{
    const size_t needed = m_Near > 0.0f ? 8 : 5;
    if (out.capacity() < needed)
        out.reserve(needed);
    Vector3f points[kMaxPoints];
    const int count = ComputeCorners(points);
    for (int i = 0; i < count; ++i)
        out.push_back(points[i]);
}

void GetFrustumEdge(const Frustum& frustum, int index, Vector3f& point, Vector3f& direction)
{
    const int corner = index & 3;
    const float sr = kCornerSigns[corner][0];
    const float su = kCornerSigns[corner][1];
    const Vector3f farOffset = frustum.m_Rotation.MultiplyVector3(Vector3f(sr * frustum.m_RightExtent, su * frustum.m_UpExtent, frustum.m_Far));
    if (index < 4)
    {
        direction = farOffset;
        point = frustum.m_Origin + farOffset;
    }
    else if (index < 8)
    {
        point = frustum.m_Origin + farOffset;
        direction = frustum.m_Rotation.MultiplyVector3(Vector3f(kEdgeSteps[corner][0] * frustum.m_RightExtent, kEdgeSteps[corner][1] * frustum.m_UpExtent, 0.0f));
    }
    else
    {
        point = frustum.m_Origin + farOffset * (frustum.m_Near / frustum.m_Far);
        direction = frustum.m_Rotation.MultiplyVector3(Vector3f(kEdgeSteps[corner][0], kEdgeSteps[corner][1], 0.0f));
    }
}

float Frustum::SqrDistanceToPoint(const Vector3f& p) const
{
    // In the frustum's frame, folded into the quadrant R, U >= 0 by symmetry.
    const Vector3f local = p - m_Origin;
    const Vector3f right(m_Rotation.Get(0, 0), m_Rotation.Get(1, 0), m_Rotation.Get(2, 0));
    const Vector3f up(m_Rotation.Get(0, 1), m_Rotation.Get(1, 1), m_Rotation.Get(2, 1));
    const Vector3f forward(m_Rotation.Get(0, 2), m_Rotation.Get(1, 2), m_Rotation.Get(2, 2));
    const float R = Abs(Dot(local, right));
    const float U = Abs(Dot(local, up));
    const float D = Dot(local, forward);

    const float rF = m_RightExtent;
    const float uF = m_UpExtent;
    const float f = m_Far;
    const float k = m_Near / m_Far;
    const float rN = k * rF;
    const float uN = k * uF;

    float cR = R, cU = U, cD = D;

    // The quantities of the side faces, all at the far scale.
    const float rDot = f * R - rF * D;
    const float uDot = f * U - uF * D;
    const float rdDot = rF * R + f * D;
    const float udDot = uF * U + f * D;
    const float rudDot = rF * R + uF * U + f * D;
    const float LR = rF * rF + f * f;
    const float LU = uF * uF + f * f;
    const float LRU = rF * rF + uF * uF + f * f;

    const auto onUpFace = [&]() { const float t = uDot / LU; cU = U - t * f; cD = D + t * uF; };
    const auto onRightFace = [&]() { const float t = rDot / LR; cR = R - t * f; cD = D + t * rF; };
    const auto onCornerEdge = [&]() { const float t = rudDot / LRU; cR = t * rF; cU = t * uF; cD = t * f; };
    const auto farUpEdge = [&]() { cU = uF; cD = f; };
    const auto farRightEdge = [&]() { cR = rF; cD = f; };
    const auto farCorner = [&]() { cR = rF; cU = uF; cD = f; };

    if (D >= f)
    {
        cR = R < rF ? R : rF;
        cU = U < uF ? U : uF;
        cD = f;
    }
    else if (D > m_Near)
    {
        const auto upSide = [&]() {
            if (udDot >= LU)
                farUpEdge();
            else
                onUpFace();
        };
        const auto rightSide = [&]() {
            if (rdDot >= LR)
                farRightEdge();
            else
                onRightFace();
        };

        if (rDot <= 0.0f)
        {
            if (uDot <= 0.0f)
                return 0.0f;
            upSide();
        }
        else if (uDot <= 0.0f || uF * rudDot - U * LRU >= 0.0f)
        {
            rightSide();
        }
        else if (rF * rudDot - R * LRU < 0.0f)
        {
            if (rudDot >= LRU)
                farCorner();
            else
                onCornerEdge();
        }
        else
        {
            upSide();
        }
    }
    else
    {
        // In front of the near plane.
        const auto upChoice = [&]() {
            if (udDot >= LU)
                farUpEdge();
            else if (udDot >= k * LU)
                onUpFace();
            else
            {
                cU = uN;
                cD = m_Near;
            }
        };
        const auto rightChoice = [&]() {
            if (rdDot >= LR)
                farRightEdge();
            else if (rdDot >= k * LR)
                onRightFace();
            else
            {
                cR = rN;
                cD = m_Near;
            }
        };

        if (R <= rN && U <= uN)
        {
            cD = m_Near;
        }
        else if (R <= rN)
        {
            upChoice();
        }
        else if (U <= uN)
        {
            rightChoice();
        }
        else if (uF * rudDot - U * LRU >= 0.0f)
        {
            rightChoice();
        }
        else if (rF * rudDot - R * LRU >= 0.0f)
        {
            upChoice();
        }
        else if (rudDot >= LRU)
        {
            farCorner();
        }
        else if (rudDot >= k * LRU)
        {
            onCornerEdge();
        }
        else
        {
            cR = rN;
            cU = uN;
            cD = m_Near;
        }
    }

    const float dR = R - cR, dU = U - cU, dD = D - cD;
    return dR * dR + dU * dU + dD * dD;
}

bool Frustum::Intersect(const Sphere& sphere) const
{
    return sphere.m_Radius * sphere.m_Radius > SqrDistanceToPoint(sphere.m_Center);
}

bool Frustum::Intersect(const Frustum& other) const
{
    // Corners on the stack: at most eight each, so no allocation is needed.
    Vector3f points[kMaxPoints];
    Vector3f otherPoints[kMaxPoints];
    const int count = ComputeCorners(points);
    const int otherCount = other.ComputeCorners(otherPoints);

    if (HasSeparatingFace(*this, otherPoints, otherCount) || HasSeparatingFace(other, points, count))
        return false;

    const int edgeCount = GetEdgeCount();
    const int otherEdgeCount = other.GetEdgeCount();
    for (int i = 0; i < edgeCount; ++i)
    {
        Vector3f point, direction;
        GetFrustumEdge(*this, i, point, direction);
        for (int j = 0; j < otherEdgeCount; ++j)
        {
            Vector3f otherPoint, otherDirection;
            GetFrustumEdge(other, j, otherPoint, otherDirection);
            const Vector3f normal = Cross(direction, otherDirection);
            const int side = ClassifyPoints(points, count, point, normal);
            const int otherSide = ClassifyPoints(otherPoints, otherCount, point, normal);
            if (side != 0 && otherSide != 0 && side * otherSide < 0)
                return false;
        }
    }
    return true;
}

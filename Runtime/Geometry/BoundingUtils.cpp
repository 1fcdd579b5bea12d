#include "Runtime/Geometry/BoundingUtils.h"

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Vector4.h"

namespace
{
    const Vector3f kClipCorners[8] =
    {
        Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, -1.0f), Vector3f(-1.0f, 1.0f, -1.0f),
        Vector3f(-1.0f, -1.0f, 1.0f), Vector3f(1.0f, -1.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f), Vector3f(-1.0f, 1.0f, 1.0f)
    };

    Vector4f MultiplyPoint4(const Matrix4x4f& m, const Vector3f& p)
    {
        return Vector4f(
            m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
            m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
            m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3),
            m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3));
    }

    // Homogeneous points of one clipping stage of the hull bounds, kept per
    // polygon. The capacities are the working storage the callers need: a
    // light's pyramid or box is at most 6 polygons of at most 4 vertices.
    struct HullStage
    {
        enum { kMaxPolygons = 8, kMaxPoints = 64 };

        Vector4f points[kMaxPoints];
        int counts[kMaxPolygons];
        int polygonCount = 0;
        int pointCount = 0;

        void BeginPolygon() { counts[polygonCount++] = 0; }
        void Add(const Vector4f& p)
        {
            // Input beyond the working storage is dropped rather than written
            // past the end.
            if (pointCount == kMaxPoints)
                return;
            points[pointCount++] = p;
            ++counts[polygonCount - 1];
        }
    };

    // Keeps the part of every polygon where value(p) >= 0.
    template<class Value>
    void ClipStage(const HullStage& in, HullStage& out, Value value)
    {
        int first = 0;
        for (int polygon = 0; polygon < in.polygonCount; ++polygon)
        {
            const int count = in.counts[polygon];
            out.BeginPolygon();
            for (int i = 0; i < count; ++i)
            {
                const Vector4f& a = in.points[first + i];
                const Vector4f& b = in.points[first + (i + 1) % count];
                const float va = value(a);
                const float vb = value(b);
                if (va >= 0.0f)
                    out.Add(a);
                if (va * vb < 0.0f)
                {
                    const float t = va / (va - vb);
                    out.Add(a + (b - a) * t);
                }
            }
            first += count;
        }
    }

    double Determinant4x4(const double m[4][4])
    {
        // Expansion along the first row with 2x2 minors of the lower rows.
        const double s0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
        const double s1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
        const double s2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
        const double s3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
        const double s4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
        const double s5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
        const double c0 = m[1][1] * s5 - m[1][2] * s4 + m[1][3] * s3;
        const double c1 = m[1][0] * s5 - m[1][2] * s2 + m[1][3] * s1;
        const double c2 = m[1][0] * s4 - m[1][1] * s2 + m[1][3] * s0;
        const double c3 = m[1][0] * s3 - m[1][1] * s1 + m[1][2] * s0;
        return m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3;
    }

    // The sphere with the segment a-b as diameter, accepted when it holds p
    // and q.
    bool TryDiameterSphere(const Vector3f& a, const Vector3f& b, const Vector3f& p, const Vector3f& q, Vector3f& centre, float& radius)
    {
        const Vector3f c = (a + b) * 0.5f;
        const float radiusSqr = SqrMagnitude(b - a) * 0.25f;
        if (SqrMagnitude(p - c) > radiusSqr || SqrMagnitude(q - c) > radiusSqr)
            return false;
        centre = c;
        radius = sqrtf(radiusSqr);
        return true;
    }
}

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f* corners8)
{
    for (int i = 0; i < 8; ++i)
    {
        const Vector4f p = MultiplyPoint4(clipToWorld, kClipCorners[i]);
        if (Abs(p.w) > 0.0000001f)
        {
            const float inverseW = 1.0f / p.w;
            corners8[i] = Vector3f(p.x * inverseW, p.y * inverseW, p.z * inverseW);
        }
        else
        {
            corners8[i] = Vector3f::zero;
        }
    }
}

void GetFrustumPortion(const Vector3f* corners8, float nearFraction, float farFraction, Vector3f* out8)
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners8[i];
        const Vector3f& farCorner = corners8[i + 4];
        out8[i] = nearCorner * (1.0f - nearFraction) + farCorner * nearFraction;
        out8[i + 4] = nearCorner * (1.0f - farFraction) + farCorner * farFraction;
    }
}

bool ClipPolysByPlane(unsigned char count, const Vector3f* polygon, const Plane& plane,
    unsigned char* outCount, Vector3f* outPolygon, unsigned char* capCount, Vector3f* capPoints)
{
    if (count < 3)
    {
        *outCount = 0;
        return false;
    }

    int emitted = 0;
    for (int k = 1; k <= count; ++k)
    {
        const Vector3f& previous = polygon[k - 1];
        const Vector3f& current = polygon[k % count];
        const bool previousInside = !(plane.GetDistanceToPoint(previous) < 0.0f);
        const bool currentInside = !(plane.GetDistanceToPoint(current) < 0.0f);
        if (previousInside != currentInside)
        {
            Vector3f hit;
            if (IntersectSegmentPlane(previous, current, plane, &hit))
            {
                outPolygon[emitted++] = hit;
                capPoints[(*capCount)++] = hit;
            }
        }
        if (currentInside)
            outPolygon[emitted++] = current;
    }
    *outCount = static_cast<unsigned char>(emitted);
    return emitted != 0;
}

void CalcHullBounds(const Vector3f* points, const unsigned char* counts, unsigned char polygonCount,
    const Matrix4x4f& worldToClip, MinMaxAABB& out)
{
    HullStage projected;
    const Vector3f* source = points;
    for (int polygon = 0; polygon < polygonCount && polygon < HullStage::kMaxPolygons; ++polygon)
    {
        projected.BeginPolygon();
        for (int i = 0; i < counts[polygon]; ++i)
            projected.Add(MultiplyPoint4(worldToClip, source[i]));
        source += counts[polygon];
    }

    // In front of the eye, then in front of the near plane.
    HullStage frontOfEye;
    ClipStage(projected, frontOfEye, [](const Vector4f& p) { return p.w; });
    HullStage frontOfNear;
    ClipStage(frontOfEye, frontOfNear, [](const Vector4f& p) { return p.z + p.w; });

    MinMaxAABB bounds;
    for (int i = 0; i < frontOfNear.pointCount; ++i)
    {
        const Vector4f& p = frontOfNear.points[i];
        const float inverseW = 1.0f / p.w;
        bounds.Encapsulate(Vector3f(p.x * inverseW, p.y * inverseW, p.z * inverseW));
    }

    for (int axis = 0; axis < 3; ++axis)
    {
        if (bounds.m_Min[axis] > 1.0f || bounds.m_Max[axis] < -1.0f)
        {
            bounds.Init();
            break;
        }
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        if (bounds.m_Min[axis] < -1.0f)
            bounds.m_Min[axis] = -1.0f;
        if (bounds.m_Max[axis] > 1.0f)
            bounds.m_Max[axis] = 1.0f;
    }
    out = bounds;
}

void CalculateSphereFrom4Points(const Vector3f* points4, Vector3f& centre, float& radius)
{
    double m11[4][4], m12[4][4], m13[4][4], m14[4][4], m15[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const double x = points4[i].x, y = points4[i].y, z = points4[i].z;
        const double sqr = x * x + y * y + z * z;
        const double r11[4] = { x, y, z, 1.0 };
        const double r12[4] = { sqr, y, z, 1.0 };
        const double r13[4] = { x, sqr, z, 1.0 };
        const double r14[4] = { x, y, sqr, 1.0 };
        const double r15[4] = { sqr, x, y, z };
        for (int j = 0; j < 4; ++j)
        {
            m11[i][j] = r11[j];
            m12[i][j] = r12[j];
            m13[i][j] = r13[j];
            m14[i][j] = r14[j];
            m15[i][j] = r15[j];
        }
    }

    const double d11 = Determinant4x4(m11);
    const double cx = 0.5 * Determinant4x4(m12) / d11;
    const double cy = 0.5 * Determinant4x4(m13) / d11;
    const double cz = 0.5 * Determinant4x4(m14) / d11;
    centre = Vector3f(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    radius = static_cast<float>(sqrt(cx * cx + cy * cy + cz * cz - Determinant4x4(m15) / d11));
}

void CalculateBoundingSphereFromFrustumPoints(const Vector3f* corners8, Vector3f& centre, float& radius)
{
    const Vector3f p[4] = { corners8[0], corners8[3], corners8[5], corners8[7] };
    if (TryDiameterSphere(p[2], p[3], p[0], p[1], centre, radius))
        return;
    if (TryDiameterSphere(p[0], p[1], p[2], p[3], centre, radius))
        return;
    CalculateSphereFrom4Points(p, centre, radius);
}

void CalculateSpotLightBounds(float range, float cotHalfAngle, const Matrix4x4f& lightToWorld, SpotLightBounds& out)
{
    const float w = range / cotHalfAngle;
    out.points[0] = lightToWorld.GetPosition();
    out.points[1] = lightToWorld.MultiplyPoint3(Vector3f(-w, -w, range));
    out.points[2] = lightToWorld.MultiplyPoint3(Vector3f(w, -w, range));
    out.points[3] = lightToWorld.MultiplyPoint3(Vector3f(w, w, range));
    out.points[4] = lightToWorld.MultiplyPoint3(Vector3f(-w, w, range));
}

void CalculateSpotLightMinSphere(float range, float cotHalfAngle, const Matrix4x4f& lightToWorld, Sphere& out)
{
    const float w = range / cotHalfAngle;
    const float radius = (range * range + w * w) / (2.0f * range);
    out.m_Center = lightToWorld.GetPosition() + lightToWorld.GetAxisZ() * radius;
    out.m_Radius = radius;
}

namespace
{
    // Convex polygons packed one after another, for the focused hull.
    struct PolygonList
    {
        enum { kMaxPoints = 256, kMaxPolygons = 128 };

        Vector3f points[kMaxPoints];
        unsigned char counts[kMaxPolygons];
        int polygonCount = 0;
        int pointCount = 0;

        void Clear() { polygonCount = 0; pointCount = 0; }

        // Callers check for room before writing into the free space.
        bool HasRoomFor(int points) const { return polygonCount < kMaxPolygons && pointCount + points <= kMaxPoints; }
        Vector3f* FreeSpace() { return points + pointCount; }
        void Commit(unsigned char count)
        {
            counts[polygonCount++] = count;
            pointCount += count;
        }
    };

    // The ray p - t * direction from t = 0 towards the light against the box,
    // by the parametric slab clip over z, y and x; tExit is where it leaves.
    bool ClipRayToBox(const Vector3f& p, const Vector3f& direction, const MinMaxAABB& box, float& tExit)
    {
        float tEnter = 0.0f;
        tExit = 1e30f;
        for (int axis = 2; axis >= 0; --axis)
        {
            const float denominators[2] = { direction[axis], -direction[axis] };
            const float numerators[2] = { p[axis] - box.m_Min[axis], box.m_Max[axis] - p[axis] };
            for (int side = 0; side < 2; ++side)
            {
                const float denominator = denominators[side];
                const float numerator = numerators[side];
                if (denominator < -1e-10f)
                {
                    const float r = numerator / denominator;
                    if (r > tExit)
                        return false;
                    if (r > tEnter)
                        tEnter = r;
                }
                else if (denominator > 1e-10f)
                {
                    const float r = numerator / denominator;
                    if (r < tEnter)
                        return false;
                    if (r < tExit)
                        tExit = r;
                }
                else if (numerator < 0.0f)
                {
                    return false;
                }
            }
        }
        return true;
    }
}

void CalculateFocusedLightHull(const Vector3f* corners8, const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
    dynamic_array<Vector3f>& outPoints)
{
    static const int kFaces[6][4] = { { 0, 1, 2, 3 }, { 7, 6, 5, 4 }, { 0, 3, 7, 4 }, { 1, 5, 6, 2 }, { 4, 5, 1, 0 }, { 6, 7, 3, 2 } };
    const Plane planes[6] =
    {
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -sceneBounds.m_Min.y), Plane(Vector3f(0.0f, -1.0f, 0.0f), sceneBounds.m_Max.y),
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -sceneBounds.m_Min.x), Plane(Vector3f(-1.0f, 0.0f, 0.0f), sceneBounds.m_Max.x),
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -sceneBounds.m_Min.z), Plane(Vector3f(0.0f, 0.0f, -1.0f), sceneBounds.m_Max.z)
    };

    // Two lists alternate between the input and the output of a step.
    PolygonList lists[2];
    PolygonList* current = &lists[0];
    PolygonList* next = &lists[1];
    for (const int* face : kFaces)
    {
        Vector3f* quad = current->FreeSpace();
        for (int i = 0; i < 4; ++i)
            quad[i] = corners8[face[i]];
        current->Commit(4);
    }

    for (int planeIndex = 0; planeIndex < 6; ++planeIndex)
    {
        next->Clear();
        Vector3f capPoints[PolygonList::kMaxPoints];
        unsigned char capCount = 0;
        const Vector3f* source = current->points;
        for (int polygon = 0; polygon < current->polygonCount; ++polygon)
        {
            const unsigned char count = current->counts[polygon];
            // A convex polygon gains at most one vertex and two cap points;
            // the room left is checked for the worst case of any polygon.
            if (next->HasRoomFor(2 * count) && capCount + count <= 255)
            {
                unsigned char clippedCount = 0;
                if (ClipPolysByPlane(count, source, planes[planeIndex], &clippedCount, next->FreeSpace(), &capCount, capPoints))
                    next->Commit(clippedCount);
            }
            source += count;
        }
        if (next->polygonCount == 0)
            return;
        if (planeIndex < 5 && capCount > 0 && next->HasRoomFor(capCount))
        {
            Vector3f* cap = next->FreeSpace();
            for (int i = 0; i < capCount; ++i)
                cap[i] = capPoints[i];
            next->Commit(capCount);
        }
        PolygonList* swap = current;
        current = next;
        next = swap;
    }

    outPoints.reserve(outPoints.size() + 2 * current->pointCount);
    for (int i = 0; i < current->pointCount; ++i)
    {
        const Vector3f& p = current->points[i];
        outPoints.push_back(p);
        float tExit;
        if (ClipRayToBox(p, lightDirection, sceneBounds, tExit))
            outPoints.push_back(p - lightDirection * tExit);
    }
}

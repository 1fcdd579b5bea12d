#include "Runtime/Geometry/Intersection.h"

#include "Runtime/Geometry/GeometryLanes.h"
#include "Runtime/Geometry/TriTriIntersect.h"

#include <float.h>
#include <math.h>

// Rays

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.m_Direction, e2);
    const float det = Dot(e1, p);
    if (Abs(det) < 0.000001f)
        return false;

    const Vector3f s = ray.m_Origin - a;
    const float u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;

    const Vector3f q = Cross(s, e1);
    const float v = Dot(ray.m_Direction, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;

    const float hit = Dot(e2, q) / det;
    if (hit < 0.0f)
        return false;
    *t = hit;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, &t);
}

namespace
{
    // Squared distance from the ray's line to the centre, or a negative
    // value when the sphere lies behind an origin outside it.
    bool RaySphereSetup(const Ray& ray, const Sphere& sphere, float& tca, float& halfChordSqr)
    {
        const Vector3f l = sphere.m_Center - ray.m_Origin;
        tca = Dot(l, ray.m_Direction);
        const float lengthSqr = SqrMagnitude(l);
        const float radiusSqr = sphere.m_Radius * sphere.m_Radius;
        if (tca < 0.0f && lengthSqr > radiusSqr)
            return false;
        const float distanceSqr = lengthSqr - tca * tca;
        if (distanceSqr > radiusSqr)
            return false;
        halfChordSqr = radiusSqr - distanceSqr;
        return true;
    }
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere)
{
    float tca, halfChordSqr;
    return RaySphereSetup(ray, sphere, tca, halfChordSqr);
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float* t0, float* t1)
{
    float tca, halfChordSqr;
    if (!RaySphereSetup(ray, sphere, tca, halfChordSqr))
        return false;
    const float thc = sqrtf(halfChordSqr);
    *t0 = tca - thc;
    *t1 = tca + thc;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit)
{
    float enter = -Vector3f::infinity;
    float exit = Vector3f::infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero component gives infinite slab values; the comparisons below
        // leave the running values alone when a product is NaN.
        const float inverse = 1.0f / ray.m_Direction[axis];
        const float offset = box.m_Center[axis] - ray.m_Origin[axis];
        float t1 = (offset - box.m_Extent[axis]) * inverse;
        float t2 = (offset + box.m_Extent[axis]) * inverse;
        if (t1 > t2)
        {
            const float swap = t1;
            t1 = t2;
            t2 = swap;
        }
        if (t1 > enter)
            enter = t1;
        if (t2 < exit)
            exit = t2;
        if (enter > exit || exit < 0.0f)
            return false;
    }
    *tEnter = enter;
    *tExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter)
{
    float tExit;
    return IntersectRayAABB(ray, box, tEnter, &tExit);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box)
{
    float tEnter, tExit;
    return IntersectRayAABB(ray, box, &tEnter, &tExit);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t)
{
    const float denominator = Dot(plane.normal, ray.m_Direction);
    if (Abs(denominator) <= 0.000001f)
        return false;
    *t = (-Dot(plane.normal, ray.m_Origin) - plane.distance) / denominator;
    return *t > 0.0f;
}

bool IntersectRayPlaneOriented(const Ray& ray, const Plane& plane, float* t)
{
    const float denominator = Dot(plane.normal, ray.m_Direction);
    if (denominator > 0.0f || Abs(denominator) <= 0.000001f)
        return false;
    *t = (-Dot(plane.normal, ray.m_Origin) - plane.distance) / denominator;
    return *t > 0.0f;
}

float RayDistanceToFrustumOriented(const Ray& ray, const Plane* planes, int count, int& planeIndex)
{
    planeIndex = -1;
    float nearest = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        float t;
        if (IntersectRayPlaneOriented(ray, planes[i], &t) && (planeIndex < 0 || t < nearest))
        {
            nearest = t;
            planeIndex = i;
        }
    }
    return planeIndex < 0 ? -1.0f : nearest;
}

// Segments and lines

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f* hit)
{
    const Vector3f direction = p1 - p0;
    const float denominator = Dot(plane.normal, direction);
    if (Abs(denominator) <= 0.000001f)
        return false;
    const float t = (-Dot(plane.normal, p0) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    *hit = p0 + direction * t;
    return true;
}

bool IntersectLineSegmentWithLine(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d, Vector2f& hit)
{
    const Vector2f r = b - a;
    const Vector2f s = d - c;
    const float denominator = r.x * s.y - r.y * s.x;
    if (Abs(denominator) <= 0.000001f)
        return false;
    const Vector2f ca = c - a;
    const float t = (ca.x * s.y - ca.y * s.x) / denominator;
    if (t < -Vector2f::epsilon || t > 1.0f + Vector2f::epsilon)
        return false;
    hit = a + r * t;
    return true;
}

// Spheres, boxes and capsules

bool IntersectSphereSphere(const Sphere& a, const Sphere& b)
{
    const float reach = a.m_Radius + b.m_Radius;
    return reach * reach > SqrMagnitude(b.m_Center - a.m_Center);
}

bool IntersectSphereSphereInclusive(const Sphere& a, const Sphere& b)
{
    const float reach = a.m_Radius + b.m_Radius;
    return reach * reach >= SqrMagnitude(b.m_Center - a.m_Center);
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f reach = a.m_Extent + b.m_Extent;
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f reach = a.m_Extent + b.m_Extent;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (a.m_Min[axis] > b.m_Max[axis] || b.m_Min[axis] > a.m_Max[axis])
            return false;
    }
    return true;
}

bool IntersectionAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out)
{
    if (!IntersectAABBAABB(a, b))
        return false;
    out->m_Min = max(a.m_Min, b.m_Min);
    out->m_Max = min(a.m_Max, b.m_Max);
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    const math::float4 outside = math::max(math::abs(LoadXYZ(sphere.m_Center) - LoadXYZ(box.m_Center)) - LoadXYZ(box.m_Extent), math::float4(math::ZERO));
    return SumXYZ(outside * outside) < sphere.m_Radius * sphere.m_Radius;
}

namespace
{
    Vector3f Column(const Matrix4x4f& m, int column)
    {
        return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
    }
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, TransformType type, const Sphere& worldSphere)
{
    const Vector3f translation = localToWorld.GetPosition();
    if ((type & kNonUniformScaleTransform) == 0)
    {
        // Into the box's space through the transpose of the 3x3 part; with a
        // uniform scale s the transpose carries s once more, hence s^2.
        const float s = type == kNoScaleTransform ? 1.0f : 1.0f / Magnitude(Column(localToWorld, 0));
        const Vector3f d = worldSphere.m_Center - translation;
        const Vector3f transposed(Dot(Column(localToWorld, 0), d), Dot(Column(localToWorld, 1), d), Dot(Column(localToWorld, 2), d));
        return IntersectAABBSphere(localBox, Sphere(transposed * (s * s), worldSphere.m_Radius * s));
    }

    const Vector3f worldCenter = localToWorld.MultiplyPoint3(localBox.m_Center);
    const Vector3f toSphere = worldSphere.m_Center - worldCenter;
    const float radiusSqr = worldSphere.m_Radius * worldSphere.m_Radius;
    if (radiusSqr > SqrMagnitude(toSphere))
        return true;

    Vector3f axes[3];
    float lengths[3];
    for (int i = 0; i < 3; ++i)
    {
        axes[i] = Column(localToWorld, i);
        lengths[i] = Magnitude(axes[i]);
        if (lengths[i] > 0.0f)
            axes[i] /= lengths[i];
    }
    const float skew = FloatMax3(Abs(Dot(axes[0], axes[1])), Abs(Dot(axes[1], axes[2])), Abs(Dot(axes[2], axes[0])));

    Vector3f normals[3];
    float halfThickness[3];
    if (skew > 0.0001f)
    {
        // A skewed box has its face normals along the inverse transpose of
        // the basis. A basis that cannot be inverted gives zero normals, so
        // every sphere of positive radius counts as overlapping.
        Matrix4x4f basis;
        basis.SetBasis(axes[0], axes[1], axes[2]);
        Matrix4x4f inverse;
        InvertMatrix4x4_General3D(basis.GetPtr(), inverse.GetPtr());
        for (int i = 0; i < 3; ++i)
        {
            // Column i of the transposed inverse is row i of the inverse.
            const Vector3f n(inverse.Get(i, 0), inverse.Get(i, 1), inverse.Get(i, 2));
            const float length = Magnitude(n);
            normals[i] = length > 0.00001f ? n / length : Vector3f::zero;
            halfThickness[i] = localBox.m_Extent[i] * Dot(Column(localToWorld, i), normals[i]);
        }
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            normals[i] = axes[i];
            halfThickness[i] = localBox.m_Extent[i] * lengths[i];
        }
    }

    float distances[3];
    for (int i = 0; i < 3; ++i)
    {
        const float d = Abs(Dot(normals[i], toSphere)) - Abs(halfThickness[i]);
        distances[i] = d > 0.0f ? d : 0.0f;
    }
    if (skew > 0.0001f)
        return worldSphere.m_Radius > FloatMax3(distances[0], distances[1], distances[2]);
    return radiusSqr > distances[0] * distances[0] + distances[1] * distances[1] + distances[2] * distances[2];
}

float SafeClampRatio(float numerator, float denominator)
{
    if (numerator <= 0.0f)
        return 0.0f;
    if (numerator >= denominator)
        return 1.0f;
    return numerator / denominator;
}

bool IntersectCapsuleSphere(const Capsule& capsule, const Sphere& sphere)
{
    const Vector3f d = capsule.m_End - capsule.m_Start;
    const float lengthSqr = SqrMagnitude(d);
    float u = 0.0f;
    if (lengthSqr >= 0.00001f)
    {
        u = Dot(sphere.m_Center - capsule.m_Start, d) / lengthSqr;
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    }
    const Vector3f closest = capsule.m_Start * (1.0f - u) + capsule.m_End * u;
    const float reach = capsule.m_Radius + sphere.m_Radius;
    return reach * reach >= SqrMagnitude(sphere.m_Center - closest);
}

bool IntersectCapsuleCapsule(const Capsule& first, const Capsule& second)
{
    // Closest points of P(s) = p0 + s d1 and Q(t) = q0 + t d2 with s and t
    // clamped to the segments.
    const Vector3f d1 = first.m_End - first.m_Start;
    const Vector3f d2 = second.m_End - second.m_Start;
    const Vector3f r = first.m_Start - second.m_Start;
    const float a = Dot(d1, d1);
    const float e = Dot(d2, d2);
    const float b = Dot(d1, d2);
    const float c = Dot(d1, r);
    const float f = Dot(d2, r);
    const float denominator = a * e - b * b;
    const float sNumerator = b * f - e * c;

    float s, t;
    if (denominator <= 0.00001f || sNumerator <= 0.0f)
    {
        // Parallel, or s clamps to 0.
        if (f <= 0.0f)
        {
            t = 0.0f;
            s = SafeClampRatio(-c, a);
        }
        else if (e > f)
        {
            s = 0.0f;
            t = f / e;
        }
        else
        {
            t = 1.0f;
            s = SafeClampRatio(b - c, a);
        }
    }
    else if (sNumerator >= denominator)
    {
        // s clamps to 1.
        if (f + b <= 0.0f)
        {
            t = 0.0f;
            s = SafeClampRatio(-c, a);
        }
        else if (e > f + b)
        {
            s = 1.0f;
            t = (f + b) / e;
        }
        else
        {
            t = 1.0f;
            s = SafeClampRatio(b - c, a);
        }
    }
    else
    {
        const float tNumerator = f * a - b * c;
        if (tNumerator <= 0.0f)
        {
            t = 0.0f;
            s = SafeClampRatio(-c, a);
        }
        else if (tNumerator < denominator)
        {
            s = sNumerator / denominator;
            t = tNumerator / denominator;
        }
        else
        {
            t = 1.0f;
            s = SafeClampRatio(b - c, a);
        }
    }

    const Vector3f p = first.m_Start + d1 * s;
    const Vector3f q = second.m_Start + d2 * t;
    const float reach = first.m_Radius + second.m_Radius;
    return reach * reach >= SqrMagnitude(p - q);
}

bool IsCapsuleInsideSphere(const Capsule& capsule, const Sphere& sphere)
{
    const float outerSqr = sphere.m_Radius * sphere.m_Radius;
    const float innerSqr = capsule.m_Radius * capsule.m_Radius;
    return outerSqr > SqrMagnitude(sphere.m_Center - capsule.m_Start) + innerSqr &&
           outerSqr > SqrMagnitude(sphere.m_Center - capsule.m_End) + innerSqr;
}

namespace
{
    // The squared distance from a point to a triangle, by the regions of the
    // triangle's parameter plane: P0 + s * e0 + t * e1 with s, t >= 0 and
    // s + t <= 1 is region 0; the other six regions clamp to an edge or a
    // vertex.
    float SqrDistancePointTriangle(const Vector3f& point, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2)
    {
        const Vector3f diff = p0 - point;
        const Vector3f e0 = p1 - p0;
        const Vector3f e1 = p2 - p0;
        const float A = Dot(e0, e0);
        const float B = Dot(e0, e1);
        const float C = Dot(e1, e1);
        const float D = Dot(e0, diff);
        const float E = Dot(e1, diff);
        const float F = Dot(diff, diff);
        const float det = Abs(A * C - B * B);
        float s = B * E - C * D;
        float t = B * D - A * E;

        // At a parameter pair inside the triangle the distance is the
        // quadratic form; summed in double so near-coplanar points keep it.
        const auto quadratic = [&](double u, double v) {
            return static_cast<float>(u * (A * u + B * v + 2.0 * D) + v * (B * u + C * v + 2.0 * E) + F);
        };
        // Clamped to one end of an edge, or to the edge's interior.
        const auto edgeS = [&]() { return D >= 0.0f ? F : (-D >= A ? A + 2.0f * D + F : static_cast<float>(F - double(D) * D / A)); };
        const auto edgeT = [&]() { return E >= 0.0f ? F : (-E >= C ? C + 2.0f * E + F : static_cast<float>(F - double(E) * E / C)); };

        if (s + t <= det)
        {
            if (s < 0.0f)
            {
                if (t < 0.0f)
                    return D < 0.0f ? edgeS() : edgeT();  // region 4
                return edgeT();                           // region 3
            }
            if (t < 0.0f)
                return edgeS();                           // region 5
            if (det == 0.0f)
                return FLT_MAX;                           // region 0 of a degenerate triangle
            const float invDet = 1.0f / det;
            return quadratic(s * invDet, t * invDet);     // region 0
        }

        if (s < 0.0f)
        {
            // region 2
            const float tmp0 = B + D;
            const float tmp1 = C + E;
            if (tmp1 > tmp0)
            {
                const float numerator = tmp1 - tmp0;
                const float denominator = A - 2.0f * B + C;
                if (numerator >= denominator)
                    return A + 2.0f * D + F;
                s = numerator / denominator;
                return quadratic(s, 1.0 - s);
            }
            if (tmp1 <= 0.0f)
                return C + 2.0f * E + F;
            if (E >= 0.0f)
                return F;
            return static_cast<float>(F - double(E) * E / C);
        }
        if (t < 0.0f)
        {
            // region 6
            const float tmp0 = B + E;
            const float tmp1 = A + D;
            if (tmp1 > tmp0)
            {
                const float numerator = tmp1 - tmp0;
                const float denominator = A - 2.0f * B + C;
                if (numerator >= denominator)
                    return C + 2.0f * E + F;
                t = numerator / denominator;
                return quadratic(1.0 - t, t);
            }
            if (tmp1 <= 0.0f)
                return A + 2.0f * D + F;
            if (D >= 0.0f)
                return F;
            return static_cast<float>(F - double(D) * D / A);
        }

        // region 1
        const float numerator = C + E - B - D;
        if (numerator <= 0.0f)
            return C + 2.0f * E + F;
        const float denominator = A - 2.0f * B + C;
        if (numerator >= denominator)
            return A + 2.0f * D + F;
        s = numerator / denominator;
        return quadratic(s, 1.0 - s);
    }
}

bool IntersectSphereTriangle(const Sphere& sphere, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2)
{
    const float radiusSqr = sphere.m_Radius * sphere.m_Radius;
    if (radiusSqr >= SqrMagnitude(p1 - sphere.m_Center) || radiusSqr >= SqrMagnitude(p2 - sphere.m_Center) ||
        radiusSqr >= SqrMagnitude(p0 - sphere.m_Center))
        return true;
    return radiusSqr >= Abs(SqrDistancePointTriangle(sphere.m_Center, p0, p1, p2));
}

// Plane sets

namespace
{
    // Even the box's most inside corner is behind the plane.
    inline bool IsOutside(const AABB& box, const Plane& plane)
    {
        const Vector3f& n = plane.normal;
        const Vector3f& e = box.m_Extent;
        return (Dot(n, box.m_Center) + plane.distance) + Abs(n.x) * e.x + Abs(n.y) * e.y + Abs(n.z) * e.z < 0.0f;
    }
}

bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned int planeMask)
{
    unsigned int bit = 1;
    for (int i = 0; i < 32 && bit <= planeMask; ++i, bit <<= 1)
    {
        if ((planeMask & bit) != 0 && IsOutside(box, planes[i]))
            return false;
    }
    return true;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IsOutside(box, planes[i]))
            return false;
    }
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane* planes)
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    unsigned int mask;
    if (count == 6)
        mask = 63;
    else if (count <= 0)
        mask = 0;
    else if (count >= 32)
        mask = ~0u;
    else
        mask = (1u << count) - 1u;
    return IntersectAABBFrustum(box, planes, mask);
}

int PrepareOptimizedPlanes(const Plane* planes, int count, math::float4* out)
{
    if (count <= 0)
        return 0;
    const int padded = (count + 3) & ~3;
    for (int block = 0; block < padded / 4; ++block)
    {
        const Plane* p[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const int index = block * 4 + lane;
            p[lane] = &planes[index < count ? index : count - 1];
        }
        out[block * 4 + 0] = math::float4(p[0]->normal.x, p[1]->normal.x, p[2]->normal.x, p[3]->normal.x);
        out[block * 4 + 1] = math::float4(p[0]->normal.y, p[1]->normal.y, p[2]->normal.y, p[3]->normal.y);
        out[block * 4 + 2] = math::float4(p[0]->normal.z, p[1]->normal.z, p[2]->normal.z, p[3]->normal.z);
        out[block * 4 + 3] = math::float4(p[0]->distance, p[1]->distance, p[2]->distance, p[3]->distance);
    }
    return padded;
}

int PrepareOptimizedPlanes(const Plane* planes, int count, math::float4* out, int)
{
    return PrepareOptimizedPlanes(planes, count, out);
}

bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const math::float4* blocks, int count)
{
    if (count <= 0)
        return true;
    const math::float4 cx(box.m_Center.x), cy(box.m_Center.y), cz(box.m_Center.z);
    const math::float4 ex(box.m_Extent.x), ey(box.m_Extent.y), ez(box.m_Extent.z);
    const int blockCount = (count - 1) / 4 + 1;
    for (int block = 0; block < blockCount; ++block)
    {
        const math::float4* b = blocks + block * 4;
        // The scalar test's order of operations, lane by lane.
        const math::float4 distance = ((b[0] * cx + b[1] * cy) + b[2] * cz) + b[3];
        const math::float4 reach = (distance + math::abs(b[0]) * ex) + math::abs(b[1]) * ey + math::abs(b[2]) * ez;
        if (math::any(reach < math::float4(math::ZERO)))
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBoundsOptimized(const math::float4& sphere, const math::float4* blocks, int count)
{
    if (count <= 0)
        return true;
    const math::float4 cx(_mm_shuffle_ps(sphere.p, sphere.p, _MM_SHUFFLE(0, 0, 0, 0)));
    const math::float4 cy(_mm_shuffle_ps(sphere.p, sphere.p, _MM_SHUFFLE(1, 1, 1, 1)));
    const math::float4 cz(_mm_shuffle_ps(sphere.p, sphere.p, _MM_SHUFFLE(2, 2, 2, 2)));
    const math::float4 minusRadius = -math::float4(_mm_shuffle_ps(sphere.p, sphere.p, _MM_SHUFFLE(3, 3, 3, 3)));
    const int blockCount = (count - 1) / 4 + 1;
    for (int block = 0; block < blockCount; ++block)
    {
        const math::float4* b = blocks + block * 4;
        const math::float4 distance = ((b[0] * cx + b[1] * cy) + b[2] * cz) + b[3];
        if (math::any(distance < minusRadius))
            return false;
    }
    return true;
}

float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int count)
{
    const Vector3f p(point.x, point.y, point.z);
    bool behind = false;
    float nearest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float distance = Dot(planes[i].normal, p) + planes[i].distance;
        if (distance < 0.0f && (!behind || distance > nearest))
        {
            nearest = distance;
            behind = true;
        }
    }
    return behind ? -nearest : 0.0f;
}

// Triangles

bool IntersectTriTri(const Vector3f& a0, const Vector3f& a1, const Vector3f& a2,
    const Vector3f& b0, const Vector3f& b1, const Vector3f& b2,
    Vector3f* segmentStart, Vector3f* segmentEnd, bool* coplanar)
{
    float v0[3] = { a0.x, a0.y, a0.z };
    float v1[3] = { a1.x, a1.y, a1.z };
    float v2[3] = { a2.x, a2.y, a2.z };
    float u0[3] = { b0.x, b0.y, b0.z };
    float u1[3] = { b1.x, b1.y, b1.z };
    float u2[3] = { b2.x, b2.y, b2.z };
    int isCoplanar = 0;
    const int result = tri_tri_intersect_with_isectline(v0, v1, v2, u0, u1, u2, &isCoplanar, segmentStart->GetPtr(), segmentEnd->GetPtr());
    *coplanar = isCoplanar != 0;
    return result != 0;
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

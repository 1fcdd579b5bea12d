#include "Runtime/Geometry/TriTriIntersect.h"

#include <math.h>

namespace
{
    // Signed distances this small count as on the plane.
    const double kPlaneEpsilon = 0.000001;

    void Subtract(const float* a, const float* b, float* out)
    {
        out[0] = a[0] - b[0];
        out[1] = a[1] - b[1];
        out[2] = a[2] - b[2];
    }

    void Cross(const float* a, const float* b, float* out)
    {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    }

    float Dot(const float* a, const float* b)
    {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    void Copy(const float* source, float* destination)
    {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
    }

    float SnapToPlane(float distance)
    {
        return fabs(static_cast<double>(distance)) < kPlaneEpsilon ? 0.0f : distance;
    }

    // The interval where a triangle crosses the common line, with vertex 0
    // the one alone on its side of the other plane: its parameters on the
    // line and the two points of the triangle that bound it.
    void CrossingInterval(const float* vertex0, const float* vertex1, const float* vertex2, float p0, float p1, float p2,
        float d0, float d1, float d2, float& t0, float& t1, float* point0, float* point1)
    {
        float diff[3];
        float tmp = d0 / (d0 - d1);
        t0 = p0 + (p1 - p0) * tmp;
        Subtract(vertex1, vertex0, diff);
        for (int i = 0; i < 3; ++i)
            point0[i] = vertex0[i] + diff[i] * tmp;

        tmp = d0 / (d0 - d2);
        t1 = p0 + (p2 - p0) * tmp;
        Subtract(vertex2, vertex0, diff);
        for (int i = 0; i < 3; ++i)
            point1[i] = vertex0[i] + diff[i] * tmp;
    }

    // Picks the isolated vertex from the sign pattern of the distances.
    // Returns true when all three distances are zero (coplanar triangles).
    bool ComputeInterval(const float* v0, const float* v1, const float* v2, float p0, float p1, float p2,
        float d0, float d1, float d2, float d0d1, float d0d2, float& t0, float& t1, float* point0, float* point1)
    {
        if (d0d1 > 0.0f)
            CrossingInterval(v2, v0, v1, p2, p0, p1, d2, d0, d1, t0, t1, point0, point1);  // d0 and d1 on one side
        else if (d0d2 > 0.0f)
            CrossingInterval(v1, v0, v2, p1, p0, p2, d1, d0, d2, t0, t1, point0, point1);
        else if (d1 * d2 > 0.0f || d0 != 0.0f)
            CrossingInterval(v0, v1, v2, p0, p1, p2, d0, d1, d2, t0, t1, point0, point1);
        else if (d1 != 0.0f)
            CrossingInterval(v1, v0, v2, p1, p0, p2, d1, d0, d2, t0, t1, point0, point1);
        else if (d2 != 0.0f)
            CrossingInterval(v2, v0, v1, p2, p0, p1, d2, d0, d1, t0, t1, point0, point1);
        else
            return true;
        return false;
    }

    // The 2D tests of the coplanar case, on the axis plane (i0, i1).
    struct Projection
    {
        int i0;
        int i1;

        // Whether edge v0-v1, with direction (ax, ay), crosses edge u0-u1.
        bool EdgeEdge(const float* v0, float ax, float ay, const float* u0, const float* u1) const
        {
            const float bx = u0[i0] - u1[i0];
            const float by = u0[i1] - u1[i1];
            const float cx = v0[i0] - u0[i0];
            const float cy = v0[i1] - u0[i1];
            const float f = ay * bx - ax * by;
            const float d = by * cx - bx * cy;
            if ((f > 0.0f && d >= 0.0f && d <= f) || (f < 0.0f && d <= 0.0f && d >= f))
            {
                const float e = ax * cy - ay * cx;
                if (f > 0.0f)
                    return e >= 0.0f && e <= f;
                return e <= 0.0f && e >= f;
            }
            return false;
        }

        bool EdgeAgainstTriangle(const float* v0, const float* v1, const float* u0, const float* u1, const float* u2) const
        {
            const float ax = v1[i0] - v0[i0];
            const float ay = v1[i1] - v0[i1];
            return EdgeEdge(v0, ax, ay, u0, u1) || EdgeEdge(v0, ax, ay, u1, u2) || EdgeEdge(v0, ax, ay, u2, u0);
        }

        float EdgeSide(const float* p, const float* a, const float* b) const
        {
            const float ea = b[i1] - a[i1];
            const float eb = -(b[i0] - a[i0]);
            const float ec = -ea * a[i0] - eb * a[i1];
            return ea * p[i0] + eb * p[i1] + ec;
        }

        bool PointInTriangle(const float* p, const float* u0, const float* u1, const float* u2) const
        {
            const float d0 = EdgeSide(p, u0, u1);
            const float d1 = EdgeSide(p, u1, u2);
            const float d2 = EdgeSide(p, u2, u0);
            return d0 * d1 > 0.0f && d0 * d2 > 0.0f;
        }
    };

    bool CoplanarTriangles(const float* n, const float* v0, const float* v1, const float* v2, const float* u0, const float* u1, const float* u2)
    {
        // Drop the axis of the normal's largest component.
        const float a0 = fabsf(n[0]), a1 = fabsf(n[1]), a2 = fabsf(n[2]);
        Projection projection;
        if (a0 > a1)
        {
            if (a0 > a2)
                projection = Projection{ 1, 2 };
            else
                projection = Projection{ 0, 1 };
        }
        else
        {
            if (a2 > a1)
                projection = Projection{ 0, 1 };
            else
                projection = Projection{ 0, 2 };
        }

        if (projection.EdgeAgainstTriangle(v0, v1, u0, u1, u2) ||
            projection.EdgeAgainstTriangle(v1, v2, u0, u1, u2) ||
            projection.EdgeAgainstTriangle(v2, v0, u0, u1, u2))
            return true;

        // One triangle wholly inside the other.
        return projection.PointInTriangle(v0, u0, u1, u2) || projection.PointInTriangle(u0, v0, v1, v2);
    }
}

int tri_tri_intersect_with_isectline(float V0[3], float V1[3], float V2[3], float U0[3], float U1[3], float U2[3],
    int* coplanar, float isectpt1[3], float isectpt2[3])
{
    float e1[3], e2[3];

    // Plane of V against the vertices of U.
    float n1[3];
    Subtract(V1, V0, e1);
    Subtract(V2, V0, e2);
    Cross(e1, e2, n1);
    const float d1 = -Dot(n1, V0);
    const float du0 = SnapToPlane(Dot(n1, U0) + d1);
    const float du1 = SnapToPlane(Dot(n1, U1) + d1);
    const float du2 = SnapToPlane(Dot(n1, U2) + d1);
    const float du0du1 = du0 * du1;
    const float du0du2 = du0 * du2;
    if (du0du1 > 0.0f && du0du2 > 0.0f)
        return 0;

    // Plane of U against the vertices of V.
    float n2[3];
    Subtract(U1, U0, e1);
    Subtract(U2, U0, e2);
    Cross(e1, e2, n2);
    const float d2 = -Dot(n2, U0);
    const float dv0 = SnapToPlane(Dot(n2, V0) + d2);
    const float dv1 = SnapToPlane(Dot(n2, V1) + d2);
    const float dv2 = SnapToPlane(Dot(n2, V2) + d2);
    const float dv0dv1 = dv0 * dv1;
    const float dv0dv2 = dv0 * dv2;
    if (dv0dv1 > 0.0f && dv0dv2 > 0.0f)
        return 0;

    // Project onto the axis of the common line's largest component.
    float direction[3];
    Cross(n1, n2, direction);
    int index = 0;
    float largest = fabsf(direction[0]);
    if (fabsf(direction[1]) > largest)
    {
        largest = fabsf(direction[1]);
        index = 1;
    }
    if (fabsf(direction[2]) > largest)
        index = 2;

    float isect1[2], isect2[2];
    float pointA1[3], pointA2[3], pointB1[3], pointB2[3];
    if (ComputeInterval(V0, V1, V2, V0[index], V1[index], V2[index], dv0, dv1, dv2, dv0dv1, dv0dv2,
            isect1[0], isect1[1], pointA1, pointA2))
    {
        *coplanar = 1;
        return CoplanarTriangles(n1, V0, V1, V2, U0, U1, U2) ? 1 : 0;
    }
    *coplanar = 0;
    ComputeInterval(U0, U1, U2, U0[index], U1[index], U2[index], du0, du1, du2, du0du1, du0du2,
        isect2[0], isect2[1], pointB1, pointB2);

    // Order each interval, remembering whether it was swapped.
    const bool swapped1 = isect1[0] > isect1[1];
    if (swapped1)
    {
        const float t = isect1[0];
        isect1[0] = isect1[1];
        isect1[1] = t;
    }
    const bool swapped2 = isect2[0] > isect2[1];
    if (swapped2)
    {
        const float t = isect2[0];
        isect2[0] = isect2[1];
        isect2[1] = t;
    }
    if (isect1[1] < isect2[0] || isect2[1] < isect1[0])
        return 0;

    // The overlap: from the larger lower end to the smaller upper end, each
    // point taken from the triangle that owns that end.
    const float* lowA = swapped1 ? pointA2 : pointA1;
    const float* highA = swapped1 ? pointA1 : pointA2;
    const float* lowB = swapped2 ? pointB2 : pointB1;
    const float* highB = swapped2 ? pointB1 : pointB2;
    if (isect2[0] < isect1[0])
    {
        Copy(lowA, isectpt1);
        Copy(isect2[1] < isect1[1] ? highB : highA, isectpt2);
    }
    else
    {
        Copy(lowB, isectpt1);
        Copy(isect2[1] > isect1[1] ? highA : highB, isectpt2);
    }
    return 1;
}

#include "Runtime/Geometry/TangentSpace.h"

namespace
{
    typedef TangentInfo::Vector3d Vector3d;

    Vector3d ToDouble(const Vector3f& v) { return Vector3d{ v.x, v.y, v.z }; }
    Vector3f ToFloat(const Vector3d& v) { return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)); }
    Vector3d operator-(const Vector3d& a, const Vector3d& b) { return Vector3d{ a.x - b.x, a.y - b.y, a.z - b.z }; }
    Vector3d operator*(const Vector3d& v, double s) { return Vector3d{ v.x * s, v.y * s, v.z * s }; }
}

void ComputeTriangleTangentBasis(const Vector3f* positions3, const Vector2f* uvs3, TangentInfo* out3)
{
    const Vector3d p[3] = { ToDouble(positions3[0]), ToDouble(positions3[1]), ToDouble(positions3[2]) };
    const double du1 = double(uvs3[1].x) - uvs3[0].x;
    const double dv1 = double(uvs3[1].y) - uvs3[0].y;
    const double du2 = double(uvs3[2].x) - uvs3[0].x;
    const double dv2 = double(uvs3[2].y) - uvs3[0].y;
    const double det = du1 * dv2 - du2 * dv1;

    Vector3d tangent{ 0.0, 0.0, 0.0 };
    Vector3d binormal{ 0.0, 0.0, 0.0 };
    if (fabs(det) >= 1e-8)
    {
        const double r = 1.0 / det;
        const Vector3d e1 = p[1] - p[0];
        const Vector3d e2 = p[2] - p[0];
        tangent = Vector3d::Normalize((e1 * dv2 - e2 * dv1) * r) * fabs(det);
        binormal = Vector3d::Normalize((e2 * du1 - e1 * du2) * r) * fabs(det);
    }

    // The angle at each corner, between the edges to the other two.
    static const int kOthers[3][2] = { { 2, 1 }, { 0, 2 }, { 1, 0 } };
    for (int i = 0; i < 3; ++i)
    {
        const Vector3d a = Vector3d::Normalize(p[kOthers[i][0]] - p[i]);
        const Vector3d b = Vector3d::Normalize(p[kOthers[i][1]] - p[i]);
        double cosine = Vector3d::Dot(a, b);
        cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
        const double angle = acos(cosine);
        out3[i].tangent = tangent * angle;
        out3[i].binormal = binormal * angle;
    }
}

void OrthogonalizeTangent(TangentInfo& info, Vector3f normal, Vector4f& outTangent)
{
    const Vector3d n = ToDouble(normal);
    const Vector3d t = info.tangent - n * Vector3d::Dot(n, info.tangent);
    const double m1 = Vector3d::Magnitude(t);
    const Vector3d tUnit = Vector3d::Normalize(t, m1);
    // The tangent part is removed with the unnormalised t.
    const Vector3d b = info.binormal - n * Vector3d::Dot(n, info.binormal) - tUnit * (Vector3d::Dot(tUnit, info.binormal) * m1);
    const double m2 = Vector3d::Magnitude(b);
    const Vector3d bUnit = Vector3d::Normalize(b, m2);

    Vector3f tangent;
    Vector3f binormal;
    if (m1 > 0.000001 && m2 > 0.000001)
    {
        tangent = ToFloat(tUnit);
        binormal = ToFloat(bUnit);
    }
    else
    {
        // No usable texture mapping: the axis least aligned with the normal
        // as tangent, the less aligned of the other two as binormal.
        const float ax = Abs(Dot(Vector3f::xAxis, normal));
        const float ay = Abs(Dot(Vector3f::yAxis, normal));
        const float az = Abs(Dot(Vector3f::zAxis, normal));
        Vector3f T, B;
        if (ax <= ay && ax <= az)
        {
            T = Vector3f::xAxis;
            B = ay <= az ? Vector3f::yAxis : Vector3f::zAxis;
        }
        else if (ay <= ax && ay <= az)
        {
            T = Vector3f::yAxis;
            B = ax <= az ? Vector3f::xAxis : Vector3f::zAxis;
        }
        else
        {
            T = Vector3f::zAxis;
            B = ax <= ay ? Vector3f::xAxis : Vector3f::yAxis;
        }

        const Vector3f tf = T - normal * Dot(T, normal);
        const float tLength = Magnitude(tf);
        tangent = tLength > 0.00001f ? tf / tLength : Vector3f::zero;
        const Vector3f bf = B - normal * Dot(B, normal) - tangent * Dot(B, tf);
        const float bLength = Magnitude(bf);
        binormal = bLength > 0.00001f ? bf / bLength : Vector3f::zero;
    }

    const float handedness = Dot(Cross(normal, tangent), binormal) > 0.0f ? 1.0f : -1.0f;
    outTangent = Vector4f(tangent.x, tangent.y, tangent.z, handedness);
}

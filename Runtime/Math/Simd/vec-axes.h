#pragma once
// The joint frame of a skeleton node and the conversion of a rotation into
// its three axis values and back.

#include "Runtime/Math/Simd/vec-quat.h"

namespace math
{
    struct Limit
    {
        float3 m_Min;  // negative values are measured against this bound
        float3 m_Max;  // positive values against this one
    };

    // Kinds of conversion between a rotation and its axis values (m_Type).
    enum AxesType
    {
        kAxesZYRoll = 1,    // half-angle tangents of a roll about x, then a turn without x component
        kAxesEulerXYZ = 3   // Euler angles in rotation order XYZ
    };

    struct Axes
    {
        float4 m_PreQ;
        float4 m_PostQ;
        float3 m_Sgn;       // only the sign of each lane counts
        Limit m_Limit;
        float m_Length;
        unsigned int m_Type;
    };

    // t = q.xyz / q.w (w replaced by 1e-6 when |w| < 1e-6), then
    // (t.x, (t.y - t.x t.z) / (1 + t.x^2), (t.z + t.x t.y) / (1 + t.x^2)).
    float3 quat2ZYRoll(const float4& q);

    // Per lane: the angle wrapped into [-pi, pi], halved, clamped below pi/2
    // and turned into its tangent t; then normalize((t.x, t.y + t.x t.z, t.z - t.x t.y, 1)).
    float4 ZYRoll2Quat(const float3& angles);

    // Values to and from the limits: negative values against m_Min, positive
    // ones against m_Max; a bound of the wrong sign passes the value through.
    float3 LimitProject(const Limit& limit, const float3& values);
    float3 LimitUnproject(const Limit& limit, const float3& values);

    float3 ToAxes(const Axes& axes, const float4& q);
    float4 FromAxes(const Axes& axes, const float3& values);
}

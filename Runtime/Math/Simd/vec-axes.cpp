#include "Runtime/Math/Simd/vec-axes.h"

namespace math
{
    namespace
    {
        // Per lane: for v < 0, -v / bound where the bound is negative, v where
        // it is positive, 0 where it is 0; for v >= 0 likewise with the other
        // bound. Unprojection multiplies instead of dividing.
        float3 Project(const float3& v, const float3& bound, bool divide)
        {
            const float3 zero(ZERO);
            const float3 scaled = divide ? v / abs(bound) : v * abs(bound);
            float3 r = select(v, scaled, bound < zero);
            r = select(r, zero, bound == zero);
            return r;
        }

        float3 Apply(const Limit& limit, const float3& values, bool divide)
        {
            const float3 zero(ZERO);
            const float3 negative = Project(values, limit.m_Min, divide);
            // Positive values count against m_Max with its sign reversed, so the
            // same rule applies.
            const float3 positive = Project(values, -limit.m_Max, divide);
            return select(positive, negative, values < zero);
        }
    }

    float3 quat2ZYRoll(const float4& q)
    {
        const float w = extract(q, 3);
        const float divisor = Abs(w) < 1e-6f ? 1e-6f : w;
        const float tx = extract(q, 0) / divisor, ty = extract(q, 1) / divisor, tz = extract(q, 2) / divisor;
        const float denominator = 1.0f + tx * tx;
        return float3(tx, (ty - tx * tz) / denominator, (tz + tx * ty) / denominator);
    }

    float4 ZYRoll2Quat(const float3& angles)
    {
        const float3 pi(3.14159265f);
        const float3 twoPi(6.28318531f);
        const float3 magnitude = abs(angles) + pi;
        const float3 wrapped = chgsign(magnitude - trunc(magnitude / twoPi) * twoPi - pi, angles);
        const float3 half = clamp(wrapped * 0.5f, float3(-1.5707954f), float3(1.5707954f));
        const float3 t = tan(half);
        const float tx = extract(t, 0), ty = extract(t, 1), tz = extract(t, 2);
        return normalize(float4(tx, ty + tx * tz, tz - tx * ty, 1.0f));
    }

    float3 LimitProject(const Limit& limit, const float3& values)
    {
        return Apply(limit, values, true);
    }

    float3 LimitUnproject(const Limit& limit, const float3& values)
    {
        return Apply(limit, values, false);
    }

    float3 ToAxes(const Axes& axes, const float4& q)
    {
        const float4 joint = normalize(quatMul(quatConj(axes.m_PreQ), quatMul(q, axes.m_PostQ)));
        float3 values;
        if (axes.m_Type == kAxesEulerXYZ)
            values = chgsign(quatToEuler(joint, kOrderXYZ), axes.m_Sgn);
        else
            values = atan(chgsign(quat2ZYRoll(joint), axes.m_Sgn)) * 2.0f;
        return LimitProject(axes.m_Limit, values);
    }

    float4 FromAxes(const Axes& axes, const float3& values)
    {
        const float3 angles = chgsign(LimitUnproject(axes.m_Limit, values), axes.m_Sgn);
        const float4 joint = axes.m_Type == kAxesEulerXYZ ? eulerToQuat(angles, kOrderXYZ) : ZYRoll2Quat(angles);
        return normalize(quatMul(axes.m_PreQ, quatMul(joint, quatConj(axes.m_PostQ))));
    }
}

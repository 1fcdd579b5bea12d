#include "Runtime/Math/Simd/vec-transform.h"

namespace math
{
    namespace
    {
        bool IsRotation(const float3x3& m)
        {
            return Abs(1.0f - static_cast<float>(det(m))) < epsilon_determinant();
        }

        float3x3 Scaled(const float3x3& m, const float3& s)
        {
            return float3x3(m.m0 * s, m.m1 * s, m.m2 * s);
        }
    }

    float3x3 rotation(const float3x3& m)
    {
        if (IsRotation(m))
            return m;
        if (Abs(static_cast<float>(det(m))) > epsilon_determinant())
        {
            const float3x3 normalized(normalize(m.m0), normalize(m.m1), normalize(m.m2));
            if (IsRotation(normalized))
                return normalized;
        }
        return quatToMatrix(svdRotation(m));
    }

    affineX inverse(const affineX& x)
    {
        const float1 meanSquared = (dot(x.rs.m0, x.rs.m0) + dot(x.rs.m1, x.rs.m1) + dot(x.rs.m2, x.rs.m2)) / float1(3.0f);
        if (static_cast<float>(meanSquared) < 1e-30f)
            return affineX(float3x3(float3(ZERO), float3(ZERO), float3(ZERO)), float3(ZERO));

        // Scaled to unit size first, so the determinant test does not depend
        // on the overall scale.
        const float3 scale(sqrt(meanSquared));
        const float3 inverseScaleFactor = float3(1.0f) / scale;
        const float3x3 unit = Scaled(x.rs, inverseScaleFactor);
        const float3x3 unitInverse = Abs(static_cast<float>(det(unit))) > epsilon_determinant() ? adjInverse(unit) : svdInverse(unit);
        const float3x3 rs = Scaled(unitInverse, inverseScaleFactor);
        return affineX(rs, -mul(rs, x.t));
    }
}

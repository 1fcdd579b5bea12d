#pragma once
// Transforms: translation, rotation, scale form (trsX) and affine form
// (affineX), with the inverses and rotation extraction that stay defined for
// degenerate scales.

#include "Runtime/Math/Simd/vec-svd.h"

namespace math
{
    struct trsX
    {
        float3 t;  // translation; lane w carries no value
        float4 q;  // rotation quaternion, w the scalar part
        float3 s;  // scale; lane w carries no value

        trsX() = default;
        trsX(const float3& translation, const float4& rotation, const float3& scale) : t(translation), q(rotation), s(scale) {}

        static const char* GetTypeString() { return "xform"; }

        // Ten floats: t.x to t.z, q.x to q.w, s.x to s.z.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(t, "t");
            transfer.Transfer(q, "q");
            transfer.Transfer(s, "s");
        }
    };

    struct affineX
    {
        float3x3 rs;  // rotation and scale
        float3 t;     // translation

        affineX() = default;
        affineX(const float3x3& rotationScale, const float3& translation) : rs(rotationScale), t(translation) {}

        // The rotation matrix of q with column i scaled by s_i, then t.
        affineX(const float3& translation, const float4& rotation, const float3& scale)
            : t(translation)
        {
            const float3x3 r = quatToMatrix(rotation);
            rs = float3x3(r.m0 * detail::broadcast<0>(scale), r.m1 * detail::broadcast<1>(scale), r.m2 * detail::broadcast<2>(scale));
        }
    };

    // The point p transformed: 3x3 part, then translation.
    inline float3 mul(const affineX& a, const float3& p)
    {
        return mul(a.rs, p) + a.t;
    }

    // The composition that applies b first.
    inline affineX mul(const affineX& a, const affineX& b)
    {
        return affineX(mul(a.rs, b.rs), mul(a.rs, b.t) + a.t);
    }

    // Below this the scaled 3x3 part of inverse() counts as singular.
    inline float epsilon_determinant() { return 1e-6f; }

    // 1 / s per lane, 0 where |s| is below 1e-9 (zero included).
    inline float3 inverseScale(const float3& s)
    {
        return select(rcp(s), float3(ZERO), abs(s) < float3(epsilon_scale()));
    }

    // The inverse as adjugate over determinant, with a true division so that
    // tiny determinants (1e-27) keep their precision.
    inline float3x3 adjInverse(const float3x3& m)
    {
        const float3 d(det(m));
        // The cross products are the rows of the adjugate.
        const float3x3 adjugate = transpose(float3x3(cross(m.m1, m.m2), cross(m.m2, m.m0), cross(m.m0, m.m1)));
        return float3x3(adjugate.m0 / d, adjugate.m1 / d, adjugate.m2 / d);
    }

    // The rotation part of m as an orthonormal matrix: m itself when it is a
    // rotation, m with normalized columns when that is one, otherwise the
    // rotation factor of its polar decomposition (sheared matrices).
    float3x3 rotation(const float3x3& m);

    // Defined for every input: a 3x3 part whose mean squared column length is
    // below 1e-30 gives the all-zero transform; a singular one a generalized
    // inverse (x * inverse(x) * x = x).
    affineX inverse(const affineX& x);
}

#include "Runtime/Math/Simd/vec-svd.h"

#include <cmath>

namespace math
{
    namespace
    {
        const float kSqrtHalf = 0.70710677f;

        inline float Abs(float x) { return x < 0.0f ? -x : x; }

        inline float Lane(const float3& v, int lane)
        {
            return extract(v, lane);
        }

        // Scales (sh, ch) to unit length with the approximate reciprocal square root.
        inline void NormalizePair(float& sh, float& ch)
        {
            const float scale = rsqrt(float1(sh * sh + ch * ch));
            sh *= scale;
            ch *= scale;
        }

        // The element (row, column) of a symmetric matrix held as columns.
        inline float Element(const float3x3& m, int row, int column)
        {
            const float3& c = column == 0 ? m.m0 : (column == 1 ? m.m1 : m.m2);
            return Lane(c, row);
        }

        // A quaternion with sin(angle / 2) on one axis and cos(angle / 2) in w.
        inline float4 AxisQuaternion(int axis, float sh, float ch)
        {
            return float4(axis == 0 ? sh : 0.0f, axis == 1 ? sh : 0.0f, axis == 2 ? sh : 0.0f, ch);
        }

        // One Jacobi conjugation that approximately zeroes S(p, q).
        void JacobiConjugation(float3x3& s, float4& v, int p, int q, int axis, bool updateS)
        {
            float ch = 2.0f * (Element(s, p, p) - Element(s, q, q));
            float sh = Element(s, p, q);
            // 3 + 2 * sqrt(2): beyond it the approximate angle is worse than pi/8.
            if (!(5.8284273f * sh * sh < ch * ch))
            {
                sh = 0.38268343f;
                ch = 0.9238795f;
            }
            NormalizePair(sh, ch);

            const float4 rotation = AxisQuaternion(axis, sh, ch);
            v = quatMul(v, rotation);
            if (updateS)
            {
                const float3x3 r = quatToMatrix(rotation);
                s = mul(transpose(r), mul(s, r));
            }
        }

        // Where |a|^2 < |b|^2, a becomes b and b becomes -a, and v turns by the
        // quarter turn that does the same to the columns of a * v.
        void SortPair(float3& a, float3& b, float4& v, const float4& quarterTurn)
        {
            const int4 swap = int4(_mm_set1_epi32(-static_cast<int>(static_cast<float>(dot(a, a)) < static_cast<float>(dot(b, b)))));
            const float3 newA = select(a, b, swap);
            const float3 newB = select(b, -a, swap);
            v = select(v, quatMul(v, quarterTurn), swap);
            a = newA;
            b = newB;
        }

        // The Givens quaternion (sh, ch) that zeroes a2 against the pivot a1.
        void GivensPair(float a1, float a2, float& sh, float& ch)
        {
            const float rho = std::sqrt(a1 * a1 + a2 * a2);
            sh = rho > 1e-15f ? a2 : 0.0f;
            ch = Abs(a1) + (rho > 1e-15f ? rho : 1e-15f);
            if (a1 < 0.0f)
            {
                const float t = sh;
                sh = ch;
                ch = t;
            }
            NormalizePair(sh, ch);
        }
    }

    void svd(const float3x3& a, float4& u, float3& singular, float4& v)
    {
        // Eigenvectors of AᵀA: five fixed sweeps over the pairs (0,1), (1,2), (2,0).
        const float3x3 at = transpose(a);
        float3x3 s = mul(at, a);
        v = quatIdentity();
        const int kSweeps = 5;
        for (int sweep = 0; sweep < kSweeps; ++sweep)
        {
            const bool last = sweep == kSweeps - 1;
            JacobiConjugation(s, v, 0, 1, 2, true);
            JacobiConjugation(s, v, 1, 2, 0, true);
            JacobiConjugation(s, v, 2, 0, 1, !last);
        }

        // B = A * V with its columns sorted by decreasing length.
        float3x3 b = mul(a, quatToMatrix(v));
        SortPair(b.m0, b.m1, v, float4(0.0f, 0.0f, kSqrtHalf, kSqrtHalf));
        SortPair(b.m0, b.m2, v, float4(0.0f, -kSqrtHalf, 0.0f, kSqrtHalf));
        SortPair(b.m1, b.m2, v, float4(kSqrtHalf, 0.0f, 0.0f, kSqrtHalf));

        // QR of B: zero B(1,0), then B(2,0), then B(2,1).
        float sh, ch;
        GivensPair(Lane(b.m0, 0), Lane(b.m0, 1), sh, ch);
        const float4 q1(0.0f, 0.0f, sh, ch);
        b = mul(transpose(quatToMatrix(q1)), b);

        GivensPair(Lane(b.m0, 0), Lane(b.m0, 2), sh, ch);
        const float4 q2(0.0f, -sh, 0.0f, ch);
        b = mul(transpose(quatToMatrix(q2)), b);

        GivensPair(Lane(b.m1, 1), Lane(b.m1, 2), sh, ch);
        const float4 q3(sh, 0.0f, 0.0f, ch);
        b = mul(transpose(quatToMatrix(q3)), b);

        u = quatMul(quatMul(q1, q2), q3);
        singular = float3(Lane(b.m0, 0), Lane(b.m1, 1), Lane(b.m2, 2));
    }

    float3x3 svdInverse(const float3x3& a)
    {
        float4 u, v;
        float3 singular;
        svd(a, u, singular, v);

        // Dropped singular values keep the result finite.
        const float3 inverse = select(rcp(singular), float3(ZERO), abs(singular) < float3(0.000001f));
        const float3x3 um = quatToMatrix(u);
        const float3x3 vm = quatToMatrix(v);
        const float3x3 scaled(vm.m0 * detail::broadcast<0>(inverse), vm.m1 * detail::broadcast<1>(inverse), vm.m2 * detail::broadcast<2>(inverse));
        return mul(scaled, transpose(um));
    }

    float4 svdRotation(const float3x3& a)
    {
        float4 u, v;
        float3 singular;
        svd(a, u, singular, v);
        return normalize(quatMul(u, quatConj(v)));
    }
}

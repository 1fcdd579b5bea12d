#pragma once
// Singular value decomposition of 3x3 matrices (Jacobi eigenanalysis of AᵀA
// with approximate Givens quaternions, then QR by Givens rotations; after
// McAdams and co-authors) and the two results built on it.

#include "Runtime/Math/Simd/vec-quat.h"

namespace math
{
    // a = U * diag(singular) * Vᵀ, U and V as unit quaternions. The singular
    // values come in decreasing magnitude; the last is negative when a reflects.
    void svd(const float3x3& a, float4& u, float3& singular, float4& v);

    // The Moore-Penrose pseudo-inverse: singular values below 1e-6 in magnitude
    // count as zero, so a singular matrix gives finite values, not a failure.
    float3x3 svdInverse(const float3x3& a);

    // The rotation nearest to a (U * Vᵀ of the polar decomposition) as a unit
    // quaternion; scale and shear are dropped.
    float4 svdRotation(const float3x3& a);
}

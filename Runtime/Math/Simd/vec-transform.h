#pragma once
// A transform in translation, rotation, scale form.

#include "Runtime/Math/Simd/vec-types.h"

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
}

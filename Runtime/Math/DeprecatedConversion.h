#pragma once
// Views of the classic vector types as the plain float storage types of the
// SIMD library: the same memory, nothing copied or converted.

#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

static_assert(sizeof(Vector2f) == sizeof(math::float2_storage), "Vector2f and float2_storage must share their layout");
static_assert(sizeof(Vector3f) == sizeof(math::float3_storage), "Vector3f and float3_storage must share their layout");

inline const math::float2_storage& math_cast(const Vector2f& v)
{
    return reinterpret_cast<const math::float2_storage&>(v);
}

inline const math::float3_storage& math_cast(const Vector3f& v)
{
    return reinterpret_cast<const math::float3_storage&>(v);
}

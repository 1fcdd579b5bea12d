#pragma once
// How the test checks print and compare SIMD values.

#include "Runtime/Math/Simd/vec-math.h"

namespace UnitTest { class MemoryOutStream; }

namespace math
{
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _int1& v);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _int3& v);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _float1& v);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _float3& v);

    // Closeness of CHECK_CLOSE: squared distance over x, y and z.
    inline bool AreClose(const _float3& expected, const _float3& actual, float tolerance)
    {
        const _float3 d = actual - expected;
        const float dx = extract(d, 0), dy = extract(d, 1), dz = extract(d, 2);
        return (dx * dx + dy * dy) + dz * dz <= tolerance * tolerance;
    }
}

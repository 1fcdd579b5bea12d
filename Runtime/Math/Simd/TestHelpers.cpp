#include "Runtime/Math/Simd/TestHelpers.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

namespace math
{
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _int1& v)
    {
        const int x = extract(_int4(v.p), 0);
        stream << "{x: " << x << "}";
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _int3& v)
    {
        const _int4 lanes(v.p);
        const int x = extract(lanes, 0), y = extract(lanes, 1), z = extract(lanes, 2);
        stream << "{x: " << x << ", y: " << y << ", z: " << z << "}";
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _float1& v)
    {
        const float x = v;
        stream << "{x: " << x << "}";
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const _float3& v)
    {
        const float x = extract(v, 0), y = extract(v, 1), z = extract(v, 2);
        stream << "{x: " << x << ", y: " << y << ", z: " << z << "}";
        return stream;
    }
}

#include "Runtime/Math/DeprecatedConversion.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(DeprecatedConversion)
{
    TEST(math_cast_const_Vector2f_To_const_float2_storage)
    {
        const Vector2f values[] = { Vector2f(1, 2), Vector2f(3, 4), Vector2f(5, 6), Vector2f(7, 8), Vector2f(9, 10) };
        for (const Vector2f& v : values)
        {
            const math::float2_storage& storage = math_cast(v);
            CHECK_EQUAL(v.x, storage.x);
            CHECK_EQUAL(v.y, storage.y);
        }
    }

    TEST(math_cast_const_Vector3f_To_const_float3_storage)
    {
        const Vector3f values[] = { Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9), Vector3f(10, 11, 12), Vector3f(13, 14, 15) };
        for (const Vector3f& v : values)
        {
            const math::float3_storage& storage = math_cast(v);
            CHECK_EQUAL(v.x, storage.x);
            CHECK_EQUAL(v.y, storage.y);
            CHECK_EQUAL(v.z, storage.z);
        }
    }
}

#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Math/Simd/vec-math.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/Testing.h"

using namespace math;

UNIT_TEST_SUITE(SIMDMath_floatOps)
{
    const float epsilon = 1e-5f;

    void CheckLanesClose(const float4& v, float x, float y, float z, float w)
    {
        CHECK_CLOSE(x, v.x, epsilon);
        CHECK_CLOSE(y, v.y, epsilon);
        CHECK_CLOSE(z, v.z, epsilon);
        CHECK_CLOSE(w, v.w, epsilon);
    }

    TEST(float_swizzle)
    {
        const float4 value(1, 2, 3, 4);
        CHECK(all(value.xyzw == float4(1, 2, 3, 4)));
        CHECK(all(value.yzwx == float4(2, 3, 4, 1)));
        CHECK(all(value.zwxy == float4(3, 4, 1, 2)));
        CHECK(all(value.wxyz == float4(4, 1, 2, 3)));
        CHECK(all(value.wzyx == float4(4, 3, 2, 1)));
        CHECK(all(value.yzxw == float4(2, 3, 1, 4)));
        CHECK(all(value.ywzx == float4(2, 4, 3, 1)));
        CHECK(all(value.zxyw == float4(3, 1, 2, 4)));
        CHECK(all(value.xwyz == float4(1, 4, 2, 3)));
        CHECK(all(value.wzxy == float4(4, 3, 1, 2)));
        CHECK(all(value.xzyw == float4(1, 3, 2, 4)));
        CHECK(all(value.yxzw == float4(2, 1, 3, 4)));
        CHECK(all(value.zyxw == float4(3, 2, 1, 4)));
        CHECK(all(value.xyxy == float4(1, 2, 1, 2)));
        CHECK(all(value.yyww == float4(2, 2, 4, 4)));
        CHECK(all(value.zxzx == float4(3, 1, 3, 1)));
        CHECK(all(value.zzww == float4(3, 3, 4, 4)));
        CHECK(all(value.yzxy == float4(2, 3, 1, 2)));
        CHECK(all(value.wwwx == float4(4, 4, 4, 1)));
        CHECK(all(value.yxxw == float4(2, 1, 1, 4)));
        CHECK(all(value.zzyw == float4(3, 3, 2, 4)));
        CHECK(all(value.xxyy == float4(1, 1, 2, 2)));

        CHECK(all(value.xy == float2(1, 2)));
        CHECK(all(value.yx == float2(2, 1)));
        CHECK(all(value.yz == float2(2, 3)));
        CHECK(all(value.zx == float2(3, 1)));
        CHECK(all(value.zy == float2(3, 2)));
        CHECK(all(value.zw == float2(3, 4)));
        CHECK(all(value.xz == float2(1, 3)));
        CHECK(all(value.yw == float2(2, 4)));

        CHECK(all(value.xyz == float3(1, 2, 3)));
        CHECK(all(value.xzy == float3(1, 3, 2)));
        CHECK(all(value.yzw == float3(2, 3, 4)));
        CHECK(all(value.yzx == float3(2, 3, 1)));
        CHECK(all(value.zxy == float3(3, 1, 2)));
        CHECK(all(value.zyx == float3(3, 2, 1)));
        CHECK(all(value.yxw == float3(2, 1, 4)));
        CHECK(all(value.zwx == float3(3, 4, 1)));
        CHECK(all(value.wzy == float3(4, 3, 2)));
    }

    TEST(float1_operator)
    {
        const float4 v(10, 2, 3, 4);
        CHECK_CLOSE(3.0f, float1(3.0f), epsilon);
        CHECK_CLOSE(2.0f, float1(v.y), epsilon);
        CHECK_CLOSE(10.0f, float1(v.x), epsilon);
        CHECK_CLOSE(2.0f, float1(2.0f), epsilon);
        CHECK_CLOSE(4.0f, float1(v.w), epsilon);
        CHECK_CLOSE(10.0f, float1(10.0f), epsilon);

        float1 c = float1(v.z);
        CHECK_CLOSE(3.0f, c, epsilon);
        c += v.w;
        CHECK_CLOSE(7.0f, c, epsilon);
        c -= v.x;
        CHECK_CLOSE(-3.0f, c, epsilon);
        c *= v.y;
        CHECK_CLOSE(-6.0f, c, epsilon);
        c /= v.z;
        CHECK_CLOSE(-2.0f, c, epsilon);

        c = float1(-2.0f);
        CHECK_CLOSE(-2.0f, c, epsilon);
        c += float1(1.0f);
        CHECK_CLOSE(-1.0f, c, epsilon);
        c = c + float1(1.0f);
        CHECK_CLOSE(0.0f, c, epsilon);
        c = c * float1(5.0f);
        CHECK_CLOSE(0.0f, c, epsilon);

        const float1 four(4.0f), three(3.0f);
        CHECK_CLOSE(7.0f, four + three, epsilon);
        CHECK_CLOSE(1.0f, four - three, epsilon);
        CHECK_CLOSE(12.0f, four * three, epsilon);
        CHECK_CLOSE(1.3333334f, four / three, epsilon);

        // One-lane comparisons read as 1 or 0.
        int ivalue = float1(4) < float1(3);
        CHECK(ivalue == 0);
        ivalue = float1(4) < float1(4);
        CHECK(ivalue == 0);
        ivalue = float1(4) < float1(5);
        CHECK(ivalue == 1);
        ivalue = float1(4) <= float1(3);
        CHECK(ivalue == 0);
        ivalue = float1(4) <= float1(4);
        CHECK(ivalue == 1);
        ivalue = float1(4) <= float1(5);
        CHECK(ivalue == 1);
        ivalue = float1(4) > float1(3);
        CHECK(ivalue == 1);
        ivalue = float1(4) > float1(4);
        CHECK(ivalue == 0);
        ivalue = float1(4) > float1(5);
        CHECK(ivalue == 0);
        ivalue = float1(4) >= float1(3);
        CHECK(ivalue == 1);
        ivalue = float1(4) >= float1(4);
        CHECK(ivalue == 1);
        ivalue = float1(4) >= float1(5);
        CHECK(ivalue == 0);
        ivalue = float1(10) == float1(5);
        CHECK(ivalue == 0);
        ivalue = float1(10) == float1(10);
        CHECK(ivalue == 1);
        ivalue = float1(10) != float1(5);
        CHECK(ivalue == 1);
        ivalue = float1(10) != float1(10);
        CHECK(ivalue == 0);
    }

    TEST(float4_operator)
    {
        float4 a(1, 2, 3, 4);
        const float4 b(4, 3, 2, 1), d(54, 3, 42, 2);

        CheckLanesClose(float4(5), 5, 5, 5, 5);
        const float4 sum = a + b.wwwx;
        CheckLanesClose(sum, 2, 3, 4, 8);
        CheckLanesClose(a + b.z, 3, 4, 5, 6);
        CheckLanesClose(sum + d.y, 5, 6, 7, 11);
        CheckLanesClose(float4(1, 2, 3, 4), 1, 2, 3, 4);
        CheckLanesClose(float4(11, 12, 13, 14), 11, 12, 13, 14);

        a.x = 0;
        CHECK(all(a == float4(0.f, 2.f, 3.f, 4.f)));
        a.y = 12;
        CHECK(all(a == float4(0.f, 12.f, 3.f, 4.f)));

        a = float4(1, 2, 3, 4);
        float4 c = a + b;
        CHECK(all(c == float4(5.f, 5.f, 5.f, 5.f)));
        c = a * b;
        CHECK(all(c == float4(4.f, 6.f, 6.f, 4.f)));
        // IEEE division: exactly the quotients of the literals.
        c = a / b;
        CHECK(all(c == float4(1.f / 4.f, 2.f / 3.f, 3.f / 2.f, 4.f / 1.f)));
        c = ++a;
        CHECK(all(c == float4(2.f, 3.f, 4.f, 5.f)));
        CHECK(all(a == float4(2.f, 3.f, 4.f, 5.f)));
        c = a++;
        CHECK(all(c == float4(2.f, 3.f, 4.f, 5.f)));
        CHECK(all(a == float4(3.f, 4.f, 5.f, 6.f)));
        c += b;
        CHECK(all(c == float4(6.f, 6.f, 6.f, 6.f)));
        c -= a;
        CHECK(all(c == float4(3.f, 2.f, 1.f, 0.f)));
        c += 5;
        CHECK(all(c == float4(8.f, 7.f, 6.f, 5.f)));
        c *= b;
        CHECK(all(c == float4(32.f, 21.f, 12.f, 5.f)));
        c /= b;
        CHECK(all(c == float4(8.f, 7.f, 6.f, 5.f)));
        c = -c;
        CHECK(all(c == float4(-8.f, -7.f, -6.f, -5.f)));
        c -= 0.5f;
        CHECK(all(c == float4(-8.5f, -7.5f, -6.5f, -5.5f)));
        c *= 2;
        CHECK(all(c == float4(-17.f, -15.f, -13.f, -11.f)));
        c /= 3;
        CheckLanesClose(c, -5.6666665f, -5.0f, -4.3333335f, -3.6666667f);
    }

    TEST(vec1_operator)
    {
        float4 t(5, 6, 7, 8);
        const float4 b(-1, 2, -3, 4);
        t.x *= -1;
        CHECK(all(t == float4(-5.f, 6.f, 7.f, 8.f)));
        t.y += 4;
        CHECK(all(t == float4(-5.f, 10.f, 7.f, 8.f)));
        t.z -= -2;
        CHECK(all(t == float4(-5.f, 10.f, 9.f, 8.f)));
        t.w /= -2;
        CHECK(all(t == float4(-5.f, 10.f, 9.f, -4.f)));
        t.x *= b.w;
        CHECK(all(t == float4(-20.f, 10.f, 9.f, -4.f)));
        t.y /= b.z;
        CheckLanesClose(t, -20.0f, -3.3333333f, 9.0f, -4.0f);
        t.w += b.y;
        CheckLanesClose(t, -20.0f, -3.3333333f, 9.0f, -2.0f);
        t.z -= b.x;
        CheckLanesClose(t, -20.0f, -3.3333333f, 10.0f, -2.0f);
        CHECK(all(t.xzw == float3(-20.f, 10.f, -2.f)));
    }

    TEST(float_compare)
    {
        int4 c4 = float4(1, 2, 3, 4) < float4(-1, -2, 6, 4);
        CHECK(all(c4 == int4(0, 0, -1, 0)));
        c4 = float4(1, 2, 3, 4) > float4(-1, -2, 6, 4);
        CHECK(all(c4 == int4(-1, -1, 0, 0)));
        c4 = float4(1, 2, 3, 4) == float4(-1, -2, 6, 4);
        CHECK(all(c4 == int4(0, 0, 0, -1)));
        c4 = float4(1, 2, 3, 4) != float4(-1, -2, 6, 4);
        CHECK(all(c4 == int4(-1, -1, -1, 0)));

        int1 c1 = float1(1) < float1(-1);
        CHECK_EQUAL(int1(0), c1);
        c1 = float1(1) > float1(-1);
        CHECK_EQUAL(int1(1), c1);
        c1 = float1(1) == float1(-1);
        CHECK_EQUAL(int1(0), c1);
        c1 = float1(1) != float1(-1);
        CHECK_EQUAL(int1(1), c1);

        int3 c3 = float3(1, 2, 3) < float3(-1, -2, 6);
        CHECK(all(c3 == int3(0, 0, -1)));
        c3 = float3(1, 2, 3) > float3(-1, -2, 6);
        CHECK(all(c3 == int3(-1, -1, 0)));
        c3 = float3(1, 2, 3) == float3(-1, -2, 6);
        CHECK(all(c3 == int3(0, 0, 0)));
        c3 = float3(1, 2, 3) != float3(-1, -2, 6);
        CHECK(all(c3 == int3(-1, -1, -1)));

        int2 c2 = float2(-1, 2) < float2(1, -2);
        CHECK(all(c2 == int2(-1, 0)));
        c2 = float2(-1, 2) > float2(1, -2);
        CHECK(all(c2 == int2(0, -1)));
        c2 = float2(-1, 2) == float2(1, -2);
        CHECK(all(c2 == int2(0, 0)));
        c2 = float2(-1, 2) != float2(1, -2);
        CHECK(all(c2 == int2(-1, -1)));
    }

    TEST(vec2_operator)
    {
        const float2 c(1, 2);
        CHECK(all(c == float2(1.0f, 2.0f)));
        CHECK(!all(c == float2(0.0f, 2.0f)));
        CHECK(any(c == float2(0.0f, 2.0f)));
        CHECK(!any(c == float2(0.0f, 0.0f)));
    }

    TEST(float_generic)
    {
        const float4 a(-1, -0.263f, 345, 0);
        const float4* ptrA = &a;
        CHECK(all(a == *ptrA));
    }

    TEST(any_float4_Works)
    {
        float4 bv = as_float4(int4(ZERO));
        CHECK(any(bv) == 0);
        bv = as_float4(int4(0, ~0, 0, 0));
        CHECK(any(bv) == 1);
        bv = as_float4(int4(~0));
        CHECK(any(bv) == 1);
    }

    TEST(all_float4_Works)
    {
        float4 bv = as_float4(int4(ZERO));
        CHECK(all(bv) == 0);
        bv = as_float4(int4(0, ~0, 0, 0));
        CHECK(all(bv) == 0);
        bv = as_float4(int4(~0));
        CHECK(all(bv) == 1);
    }

    TEST(float4_storage_aligned_cast)
    {
        const math::float4_storage_aligned storage[2] = { { 1.0f, 1.0f, 1.0f, 1.0f }, { 4.0f, 4.0f, 4.0f, 4.0f } };
        const math::float4* casted = reinterpret_cast<const math::float4*>(storage);
        CHECK(math::all(casted[0] == math::float4(1.0F)));
        CHECK(math::all(casted[1] == math::float4(4.0F)));
    }

    TEST(float_aligned)
    {
        alignas(16) float s[8] = { 5, 5, 5, 5, 5, 5, 5, 5 };
        const float4 v(1, 2, 3, 4);
        vstore4f_aligned(s, v);
        CHECK(s[0] == 1.f);
        CHECK(s[1] == 2.f);
        CHECK(s[2] == 3.f);
        CHECK(s[3] == 4.f);
        CHECK(s[4] == 5.f);
        const float4 u = vload4f_aligned(s);
        CHECK(all(u == v));
    }

    TEST(float_unaligned)
    {
        float s[8];
        for (int n = 4; n >= 1; --n)
        {
            for (int i = 0; i < 4; ++i)
            {
                for (int j = 0; j < 8; ++j)
                    s[j] = 5.f;

                switch (n)
                {
                    case 4: vstore4f(s + i, float4(1, 2, 3, 4)); break;
                    case 3: vstore3f(s + i, float3(1, 2, 3)); break;
                    case 2: vstore2f(s + i, float2(1, 2)); break;
                    default: vstore1f(s + i, float1(1)); break;
                }

                // Exactly n elements written.
                for (int j = 0; j < i; ++j)
                    CHECK(s[j] == 5.f);
                CHECK(s[i] == 1.f);
                if (n > 1)
                    CHECK(s[i + 1] == 2.f);
                if (n > 2)
                    CHECK(s[i + 2] == 3.f);
                if (n > 3)
                    CHECK(s[i + 3] == 4.f);
                for (int j = i + n; j < 8; ++j)
                    CHECK(s[j] == 5.f);

                switch (n)
                {
                    case 4:
                    {
                        const float4 v(1, 2, 3, 4);
                        const float4 u = vload4f(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    case 3:
                    {
                        const float3 v(1, 2, 3);
                        const float3 u = vload3f(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    case 2:
                    {
                        const float2 v(1, 2);
                        const float2 u = vload2f(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    default:
                    {
                        const float1 v(1);
                        const float1 u = vload1f(s + i);
                        CHECK(u == v);
                        break;
                    }
                }
            }
        }
    }

    TEST(test_division_by_itself_produces_one)
    {
        const float4 value(3.14f, -2.5f, 1e-3f, 7e20f);
        const float4 value3 = value / value;
        CHECK(all(value3 == float4(1.0f, 1.0f, 1.0f, 1.0f)));
    }
}

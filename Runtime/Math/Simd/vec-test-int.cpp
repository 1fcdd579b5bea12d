#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Math/Simd/vec-math.h"

#include "Runtime/Math/Simd/TestHelpers.h"
#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/Testing.h"

using namespace math;

namespace
{
    void CheckLanes(const int4& v, int x, int y, int z, int w)
    {
        CHECK_EQUAL(x, v.x);
        CHECK_EQUAL(y, v.y);
        CHECK_EQUAL(z, v.z);
        CHECK_EQUAL(w, v.w);
    }

    // The little-endian 32-bit word of four bytes.
    int Word(unsigned b0, unsigned b1, unsigned b2, unsigned b3)
    {
        return static_cast<int>(b0 | (b1 << 8) | (b2 << 16) | (b3 << 24));
    }
}

UNIT_TEST_SUITE(SIMDMath_intOps)
{
    TEST(int_swizzle)
    {
        int4 a(ZERO);
        a.x = 3;
        CheckLanes(a, 3, 0, 0, 0);

        // Single-lane writes change only their lane.
        const int4 b(1, 2, 3, 4);
        a = int4(ZERO);
        a.x = b.x;
        CheckLanes(a, 1, 0, 0, 0);
        a.y = b.y;
        CheckLanes(a, 1, 2, 0, 0);
        a.z = b.z;
        CheckLanes(a, 1, 2, 3, 0);
        a.w = b.w;
        CheckLanes(a, 1, 2, 3, 4);
        a.z = a.y;
        CheckLanes(a, 1, 2, 2, 4);

        CHECK_EQUAL(int1(4), int1(b.w));

        a = b.xyzw;
        CHECK(all(a == int4(1, 2, 3, 4)));
        const int4 g = b.yzwx;
        CHECK(all(g == int4(2, 3, 4, 1)));
        a = b.zwxy;
        CHECK(all(a == int4(3, 4, 1, 2)));
        a = b.wxyz;
        CHECK(all(a == int4(4, 1, 2, 3)));
        a = b.wzyx;
        CHECK(all(a == int4(4, 3, 2, 1)));
        a = b.yzxw;
        CHECK(all(a == int4(2, 3, 1, 4)));
        a = b.ywzx;
        CHECK(all(a == int4(2, 4, 3, 1)));
        a = b.zxyw;
        CHECK(all(a == int4(3, 1, 2, 4)));
        a = b.xwyz;
        CHECK(all(a == int4(1, 4, 2, 3)));
        a = b.wzxy;
        CHECK(all(a == int4(4, 3, 1, 2)));
        a = b.xzyw;
        CHECK(all(a == int4(1, 3, 2, 4)));
        a = b.yxzw;
        CHECK(all(a == int4(2, 1, 3, 4)));
        a = b.zyxw;
        CHECK(all(a == int4(3, 2, 1, 4)));
        a = b.xyxy;
        CHECK(all(a == int4(1, 2, 1, 2)));
        a = b.yyww;
        CHECK(all(a == int4(2, 2, 4, 4)));
        a = b.zxzx;
        CHECK(all(a == int4(3, 1, 3, 1)));
        a = b.zzww;
        CHECK(all(a == int4(3, 3, 4, 4)));
        a = b.yzxy;
        CHECK(all(a == int4(2, 3, 1, 2)));
        a = b.wwwx;
        CHECK(all(a == int4(4, 4, 4, 1)));
        a = b.yxxw;
        CHECK(all(a == int4(2, 1, 1, 4)));
        a = b.zzyw;
        CHECK(all(a == int4(3, 3, 2, 4)));
    }

    TEST(int1_operator)
    {
        const int4 v(10, 2, 3, 4);
        CHECK_EQUAL(3, int1(3));
        CHECK_EQUAL(2, int1(v.y));
        CHECK_EQUAL(10, int1(v.x));
        CHECK_EQUAL(2, int1(2));
        CHECK_EQUAL(4, int1(v.w));
        CHECK_EQUAL(10, int1(10));

        int1 c = int1(v.z);
        CHECK_EQUAL(3, c);
        c += v.w;
        CHECK_EQUAL(7, c);
        c -= v.x;
        CHECK_EQUAL(-3, c);
        c *= v.y;
        CHECK_EQUAL(-6, c);
        c /= v.z;
        CHECK_EQUAL(-2, c);

        c = int1(-2);
        CHECK_EQUAL(-2, c);
        c += int1(1);
        CHECK_EQUAL(-1, c);
        c = c + int1(1);
        CHECK_EQUAL(0, c);
        c = c * int1(5);
        CHECK_EQUAL(0, c);

        const int1 four(4), three(3);
        CHECK_EQUAL(7, four + three);
        CHECK_EQUAL(1, four - three);
        CHECK_EQUAL(12, four * three);
        CHECK_EQUAL(1, four / three);

        // One-lane comparisons read as 1 or 0.
        int ivalue = int1(4) < int1(3);
        CHECK(ivalue == 0);
        ivalue = int1(4) < int1(4);
        CHECK(ivalue == 0);
        ivalue = int1(4) < int1(5);
        CHECK(ivalue == 1);
        ivalue = int1(4) <= int1(3);
        CHECK(ivalue == 0);
        ivalue = int1(4) <= int1(4);
        CHECK(ivalue == 1);
        ivalue = int1(4) <= int1(5);
        CHECK(ivalue == 1);
        ivalue = int1(4) > int1(3);
        CHECK(ivalue == 1);
        ivalue = int1(4) > int1(4);
        CHECK(ivalue == 0);
        ivalue = int1(4) > int1(5);
        CHECK(ivalue == 0);
        ivalue = int1(4) >= int1(3);
        CHECK(ivalue == 1);
        ivalue = int1(4) >= int1(4);
        CHECK(ivalue == 1);
        ivalue = int1(4) >= int1(5);
        CHECK(ivalue == 0);
        ivalue = int1(10) == int1(5);
        CHECK(ivalue == 0);
        ivalue = int1(10) == int1(10);
        CHECK(ivalue == 1);
        ivalue = int1(10) != int1(5);
        CHECK(ivalue == 1);
        ivalue = int1(10) != int1(10);
        CHECK(ivalue == 0);
    }

    TEST(int4_operator)
    {
        int4 a(1, 2, 3, 4);
        const int4 b(4, 3, 2, 1), d(54, 3, 42, 2);

        CheckLanes(int4(5), 5, 5, 5, 5);
        const int4 sum = a + b.wwwx;
        CheckLanes(sum, 2, 3, 4, 8);
        CheckLanes(a + b.z, 3, 4, 5, 6);
        CheckLanes(sum + d.y, 5, 6, 7, 11);
        CheckLanes(int4(1, 2, 3, 4), 1, 2, 3, 4);
        CheckLanes(int4(11, 12, 13, 14), 11, 12, 13, 14);

        a.x = 0;
        CHECK(all(a == int4(0, 2, 3, 4)));
        a.y = 12;
        CHECK(all(a == int4(0, 12, 3, 4)));

        a = int4(1, 2, 3, 4);
        int4 c = a + b;
        CHECK(all(c == int4(5, 5, 5, 5)));
        c = a * b;
        CHECK(all(c == int4(4, 6, 6, 4)));
        c = a / b;
        CHECK(all(c == int4(1 / 4, 2 / 3, 3 / 2, 4 / 1)));
        c = ++a;
        CHECK(all(c == int4(2, 3, 4, 5)));
        CHECK(all(a == int4(2, 3, 4, 5)));
        c = a++;
        CHECK(all(c == int4(2, 3, 4, 5)));
        CHECK(all(a == int4(3, 4, 5, 6)));
        c += b;
        CHECK(all(c == int4(6, 6, 6, 6)));
        c -= a;
        CHECK(all(c == int4(3, 2, 1, 0)));
        c += 5;
        CHECK(all(c == int4(8, 7, 6, 5)));
        c *= b;
        CHECK(all(c == int4(32, 21, 12, 5)));
        c /= b;
        CHECK(all(c == int4(8, 7, 6, 5)));
        c = -c;
        CHECK(all(c == int4(-8, -7, -6, -5)));
        c--;
        CHECK(all(c == int4(-9, -8, -7, -6)));
        c *= 2;
        CHECK(all(c == int4(-18, -16, -14, -12)));
        // Truncation toward zero.
        c /= 3;
        CheckLanes(c, -6, -5, -4, -4);
    }

    TEST(ivec1_operator)
    {
        int4 t(5, 6, 7, 8);
        const int4 b(-1, 2, -3, 4);
        t.x *= -1;
        CHECK(all(t == int4(-5, 6, 7, 8)));
        t.y += 4;
        CHECK(all(t == int4(-5, 10, 7, 8)));
        t.z -= -2;
        CHECK(all(t == int4(-5, 10, 9, 8)));
        t.w /= -2;
        CHECK(all(t == int4(-5, 10, 9, -4)));
        t.x *= b.w;
        CHECK(all(t == int4(-20, 10, 9, -4)));
        t.y /= b.z;
        CheckLanes(t, -20, -3, 9, -4);
        t.w += b.y;
        CheckLanes(t, -20, -3, 9, -2);
        t.z -= b.x;
        CheckLanes(t, -20, -3, 10, -2);
        CHECK(all(t.xzw == int3(-20, 10, -2)));
    }

    TEST(int_compare)
    {
        int4 c4 = int4(-1, -2, 6, 4) > int4(1, 2, 3, 4);
        CHECK(all(c4 == int4(0, 0, -1, 0)));
        c4 = int4(-1, -2, 6, 4) < int4(1, 2, 3, 4);
        CHECK(all(c4 == int4(-1, -1, 0, 0)));
        c4 = int4(-1, -2, 6, 4) == int4(1, 2, 3, 4);
        CHECK(all(c4 == int4(0, 0, 0, -1)));
        c4 = int4(-1, -2, 6, 4) != int4(1, 2, 3, 4);
        CHECK(all(c4 == int4(-1, -1, -1, 0)));

        int1 c1 = int1(-1) > int1(1);
        CHECK_EQUAL(int1(0), c1);
        c1 = int1(-1) < int1(1);
        CHECK_EQUAL(int1(1), c1);
        c1 = int1(-1) == int1(1);
        CHECK_EQUAL(int1(0), c1);
        c1 = int1(-1) != int1(1);
        CHECK_EQUAL(int1(1), c1);

        int3 c3 = int3(-1, -2, 6) > int3(1, 2, 3);
        CHECK(all(c3 == int3(0, 0, -1)));
        c3 = int3(-1, -2, 6) < int3(1, 2, 3);
        CHECK(all(c3 == int3(-1, -1, 0)));
        c3 = int3(-1, -2, 6) == int3(1, 2, 3);
        CHECK(all(c3 == int3(0, 0, 0)));
        c3 = int3(-1, -2, 6) != int3(1, 2, 3);
        CHECK(all(c3 == int3(-1, -1, -1)));

        int2 c2 = int2(-1, -2) > int2(1, -2);
        CHECK(all(c2 == int2(0, 0)));
        c2 = int2(-1, -2) < int2(1, -2);
        CHECK(all(c2 == int2(-1, 0)));
        c2 = int2(-1, -2) == int2(1, -2);
        CHECK(all(c2 == int2(0, -1)));
        c2 = int2(-1, -2) != int2(1, -2);
        CHECK(all(c2 == int2(-1, 0)));
    }

    TEST(ivec2_operator)
    {
        const int2 c(1, 2);
        CHECK(all(c == int2(1, 2)));
        CHECK(!all(c == int2(0, 2)));
        CHECK(any(c == int2(0, 2)));
        CHECK(!any(c == int2(0, 0)));
    }

    TEST(select)
    {
        const int4 a(-1, 0, 345, 0), b(5, 2, -12, 54);
        const int4 allBits(~0);

        int4 c = select(a, b, int4(ZERO));
        CHECK(all(c == a));
        c = select(a, b, allBits);
        CHECK(all(c == b));
        c = select(a, b, int4(1) > int4(0));
        CHECK(all(c == b));
        // Only the sign bit of a condition lane counts.
        c = select(a, b, int4(1));
        CHECK(all(c == a));
        c = select(a, b, int4(53));
        CHECK(all(c == a));
        c = select(a, b, int4(-53));
        CHECK(all(c == b));
        c = select(a, b, allBits);
        CHECK(all(c == b));
        c = select(a, b, int4(0) > int4(1));
        CHECK(all(c == a));
        c = select(a, b, b > a);
        CHECK(all(c == int4(5, 2, 345, 54)));
        c = select(a, b, a > b);
        CHECK(all(c == int4(-1, 0, -12, 0)));

        int4 d = int4(3);
        CHECK(all(d == int4(3, 3, 3, 3)));
        d = select(d, int4(2), allBits);
        CHECK(all(d == int4(2, 2, 2, 2)));
        d = select(int4(0), int4(1), int4(0) != int4(0));
        CHECK(all(d == int4(0)));
        d = select(int4(0), int4(1), int4(1) != int4(0));
        CHECK(all(d == int4(1)));
    }

    TEST(abs_int4_Works)
    {
        const int4 c = abs(int4(-1, -263, 345, 0));
        CHECK(all(c == int4(1, 263, 345, 0)));
    }

    TEST(abs_int3_Works)
    {
        const int3 c = abs(int3(-1, -263, 345));
        CHECK(all(c == int3(1, 263, 345)));
    }

    TEST(abs_int2_Works)
    {
        const int2 c = abs(int2(-1, 263));
        CHECK(all(c == int2(1, 263)));
    }

    TEST(abs_int1_Works)
    {
        CHECK_EQUAL(int1(1), abs(int1(-1)));
    }

    TEST(abs_int_Works)
    {
        CHECK_EQUAL(1, math::abs(-1));
    }

    TEST(clamp_int4_Works)
    {
        int4 c = clamp(int4(-5, 1, 50, -100), int4(0, 0, 100, -10), int4(2, 3, 200, -2));
        CHECK(all(c == int4(0, 1, 100, -10)));
        // After the lower bound (0, 2, 300, 20); the upper bound wins last.
        c = clamp(int4(-1, 2, 300, 20), int4(0, 1, 100, -20), int4(2, 3, 200, -10));
        CHECK(all(c == int4(0, 2, 200, -10)));
    }

    TEST(clamp_int3_Works)
    {
        int3 c = clamp(int3(-5, 1, 50), int3(0, 0, 100), int3(2, 3, 200));
        CHECK(all(c == int3(0, 1, 100)));
        c = clamp(int3(-1, 2, 300), int3(0, 1, 100), int3(2, 3, 200));
        CHECK(all(c == int3(0, 2, 200)));
    }

    TEST(clamp_int2_Works)
    {
        int2 c = clamp(int2(-5, 1), int2(0, 0), int2(2, 3));
        CHECK(all(c == int2(0, 1)));
        c = clamp(int2(-1, 2), int2(0, 1), int2(2, 3));
        CHECK(all(c == int2(0, 2)));
    }

    TEST(clamp_int1_Works)
    {
        CHECK_EQUAL(int1(0), clamp(int1(-5), int1(0), int1(2)));
        CHECK_EQUAL(int1(1), clamp(int1(1), int1(0), int1(3)));
        CHECK_EQUAL(int1(2), clamp(int1(20), int1(0), int1(2)));
    }

    TEST(clamp_int_Works)
    {
        CHECK_EQUAL(0, math::clamp(-5, 0, 2));
        CHECK_EQUAL(1, math::clamp(1, 0, 3));
        CHECK_EQUAL(2, math::clamp(20, 0, 2));
    }

    TEST(int_generic)
    {
        const int4 a(-1, -263, 345, 0);
        const int4* ptrA = &a;
        CHECK(all(a == *ptrA));
        CHECK_EQUAL(345, a.z);
        CHECK_EQUAL(-263, a.y);
        CHECK_EQUAL(-1, a.x);
        CHECK_EQUAL(0, a.w);
        CHECK_EQUAL(1, abs(a).x);

        const int4 e(-5, -8, -16, 54), f(-25, 0, 1, 2);
        int4 d = e + f;
        CHECK(all(d == int4(-30, -8, -15, 56)));
        d = e - f;
        CHECK(all(d == int4(20, -8, -17, 52)));

        int4 bv(ZERO);
        CHECK(any(bv) == 0);
        CHECK(all(bv) == 0);
        bv = int4(0, ~0, 0, 0);
        CHECK(any(bv) == 1);
        CHECK(all(bv) == 0);
        bv = int4(~0);
        CHECK(any(bv) == 1);
        CHECK(all(bv) == 1);

        d = int4(3);
        CHECK(all(d == int4(3, 3, 3, 3)));
        d = select(d, int4(2), bv);
        CHECK(all(d == int4(2, 2, 2, 2)));
        d = select(int4(0), int4(1), int4(0) != int4(0));
        CHECK(all(d == int4(0)));
    }

    TEST(int_aligned)
    {
        alignas(16) int s[8] = { 5, 5, 5, 5, 5, 5, 5, 5 };
        const int4 v(1, 2, 3, 4);
        vstore4i_aligned(s, v);
        CHECK_EQUAL(1, s[0]);
        CHECK_EQUAL(2, s[1]);
        CHECK_EQUAL(3, s[2]);
        CHECK_EQUAL(4, s[3]);
        CHECK_EQUAL(5, s[4]);
        const int4 u = vload4i_aligned(s);
        CHECK(all(u == v));
    }

    TEST(int_unaligned)
    {
        int s[8];
        for (int n = 4; n >= 1; --n)
        {
            for (int i = 0; i < 4; ++i)
            {
                for (int j = 0; j < 8; ++j)
                    s[j] = 5;

                switch (n)
                {
                    case 4: vstore4i(s + i, int4(1, 2, 3, 4)); break;
                    case 3: vstore3i(s + i, int3(1, 2, 3)); break;
                    case 2: vstore2i(s + i, int2(1, 2)); break;
                    default: vstore1i(s + i, int1(1)); break;
                }

                // Exactly n elements written.
                for (int j = 0; j < i; ++j)
                    CHECK(s[j] == 5);
                CHECK(s[i] == 1);
                if (n > 1)
                    CHECK(s[i + 1] == 2);
                if (n > 2)
                    CHECK(s[i + 2] == 3);
                if (n > 3)
                    CHECK(s[i + 3] == 4);
                for (int j = i + n; j < 8; ++j)
                    CHECK(s[j] == 5);

                switch (n)
                {
                    case 4:
                    {
                        const int4 v(1, 2, 3, 4);
                        const int4 u = vload4i(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    case 3:
                    {
                        const int3 v(1, 2, 3);
                        const int3 u = vload3i(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    case 2:
                    {
                        const int2 v(1, 2);
                        const int2 u = vload2i(s + i);
                        CHECK(all(u == v));
                        break;
                    }
                    default:
                    {
                        const int1 v(1);
                        const int1 u = vload1i(s + i);
                        CHECK(u == v);
                        break;
                    }
                }
            }
        }
    }

    TEST(int_bitops)
    {
        const int4 a(999, -263, 345, 0), b(5, 234, 12, 54);
        int4 c = a | b;
        CHECK(all(c == int4(999, -261, 349, 54)));
        c = a & b;
        CHECK(all(c == int4(5, 232, 8, 0)));
        c = a ^ b;
        CHECK(all(c == int4(994, -493, 341, 54)));
        c = a << 5;
        CHECK(all(c == int4(31968, -8416, 11040, 0)));
        c = b >> 2;
        CHECK(all(c == int4(1, 58, 3, 13)));
    }

    TEST(shiftRightLogical_works)
    {
        const int4 a(0xffffffff, 0, 0x02000000, 0x0f222d03);
        CHECK(all(shiftRightLogical(a, 4) == int4(0x0fffffff, 0, 0x00200000, 15868624)));
        CHECK(all(shiftRightLogical(a, 12) == int4(0x000fffff, 0, 0x00002000, 61986)));
        CHECK(all(shiftRightLogical(a, 31) == int4(1, 0, 0, 0)));
    }

    TEST(shiftLeftLogical_works)
    {
        const int4 a(0xffffffff, 0, 1, 0x0f222d03);
        CHECK(all(shiftLeftLogical(a, 4) == int4(0xfffffff0, 0, 0x00000010, -232599504)));
        CHECK(all(shiftLeftLogical(a, 12) == int4(0xfffff000, 0, 0x00001000, 584069120)));
        CHECK(all(shiftLeftLogical(a, 31) == int4(0x80000000, 0, 0x80000000, 0x80000000)));
    }

    TEST(charLoad_SignedAndUnsignedWorkTheSame)
    {
        const unsigned char data[16] = { 0, 20, 30, 40, 110, 120, 130, 140, 150, 160, 170, 180, 210, 220, 230, 255 };
        const int4 expected(Word(0, 20, 30, 40), Word(110, 120, 130, 140), Word(150, 160, 170, 180), Word(210, 220, 230, 255));
        const unsigned char* unsignedDataPtr = PreventOptimization(data);
        const char* signedDataPtr = reinterpret_cast<const char*>(PreventOptimization(data));
        CHECK(all(expected == vload16uc(unsignedDataPtr)));
        CHECK(all(expected == vload16c(signedDataPtr)));
    }

    TEST(charUnalignedLoadDoesNotCrash)
    {
        const unsigned char data[17] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8 };
        const int expected[4] = { 0x04030201, 0x08070605, 0x04030201, 0x08070605 };
        const unsigned char* dataPtr = data + 1;
        const int* expectedPtr = expected;
        CHECK(all(vload16uc(dataPtr) == vload4i(PreventOptimization(expectedPtr))));
    }

    TEST(charUnalignedStoreDoesNotCrash)
    {
        char buffer[17] = {};
        const int values[4] = { 0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d };
        vstore16c(buffer + 1, vload4i(PreventOptimization(values)));
        for (int k = 0; k < 17; ++k)
            CHECK_EQUAL(k, buffer[k]);
    }

    TEST(char4byteUnalignedLoadDoesNotCrash)
    {
        const unsigned char data[17] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8 };
        const int expected[4] = { 0x04030201, 0x08070605, 0x04030201, 0x08070605 };
        const char* dataPtr = reinterpret_cast<const char*>(data) + 1;
        CHECK_EQUAL(vload1i(expected), vload4c(PreventOptimization(dataPtr)));
    }

    TEST(char4byteUnalignedStoreDoesNotCrash)
    {
        char buffer[17] = {};
        const int values[4] = { 0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d };
        vstore4c(buffer + 1, vload1i(PreventOptimization(values)));
        for (int k = 0; k < 5; ++k)
            CHECK_EQUAL(k, buffer[k]);
        for (int k = 5; k < 17; ++k)
            CHECK_EQUAL(0, buffer[k]);
    }
}

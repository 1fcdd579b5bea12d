#pragma once
// Structure-of-arrays vectors: four 2-, 3- or 4-component vectors at once,
// one four-lane floatN per component, lane k of the components being the
// k-th vector. Every operation gives, component by component and bit for bit,
// what the floatN form gives, and lane by lane what the float2 or float3
// form gives for that lane's vector.
//
// As a colour block a floatNx4 holds channel k of four pixels in component k,
// pixel j in lane j.

#include "Runtime/Math/Simd/vec-pix.h"
#include "Runtime/Math/Simd/vec-transform.h"

namespace math
{
    typedef _float4 floatN;
    typedef _int4 intN;

    struct floatNx2
    {
        floatN x, y;

        floatNx2() = default;
        floatNx2(const floatN& x_, const floatN& y_) : x(x_), y(y_) {}
    };

    struct floatNx3
    {
        floatN x, y, z;

        floatNx3() = default;
        floatNx3(const floatN& x_, const floatN& y_, const floatN& z_) : x(x_), y(y_), z(z_) {}
    };

    struct floatNx4
    {
        floatN x, y, z, w;

        floatNx4() = default;
        floatNx4(const floatN& x_, const floatN& y_, const floatN& z_, const floatN& w_) : x(x_), y(y_), z(z_), w(w_) {}
    };

    namespace detail
    {
        template<class V> struct is_soa : std::false_type {};
        template<> struct is_soa<floatNx2> : std::true_type {};
        template<> struct is_soa<floatNx3> : std::true_type {};
        template<> struct is_soa<floatNx4> : std::true_type {};

        template<class V, class R = V>
        using if_soa = typename std::enable_if<is_soa<V>::value, R>::type;

        // f applied to each component (of one, two or three operands).
        template<class F> inline floatNx2 Map(const floatNx2& a, F f) { return floatNx2(f(a.x), f(a.y)); }
        template<class F> inline floatNx3 Map(const floatNx3& a, F f) { return floatNx3(f(a.x), f(a.y), f(a.z)); }
        template<class F> inline floatNx4 Map(const floatNx4& a, F f) { return floatNx4(f(a.x), f(a.y), f(a.z), f(a.w)); }

        template<class F> inline floatNx2 Map(const floatNx2& a, const floatNx2& b, F f) { return floatNx2(f(a.x, b.x), f(a.y, b.y)); }
        template<class F> inline floatNx3 Map(const floatNx3& a, const floatNx3& b, F f) { return floatNx3(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z)); }
        template<class F> inline floatNx4 Map(const floatNx4& a, const floatNx4& b, F f) { return floatNx4(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)); }

        template<class F> inline floatNx2 Map(const floatNx2& a, const floatNx2& b, const floatNx2& c, F f) { return floatNx2(f(a.x, b.x, c.x), f(a.y, b.y, c.y)); }
        template<class F> inline floatNx3 Map(const floatNx3& a, const floatNx3& b, const floatNx3& c, F f) { return floatNx3(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z)); }
        template<class F> inline floatNx4 Map(const floatNx4& a, const floatNx4& b, const floatNx4& c, F f) { return floatNx4(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z), f(a.w, b.w, c.w)); }
    }

    template<class V> inline detail::if_soa<V> abs(const V& v) { return detail::Map(v, [](const floatN& c) { return abs(c); }); }
    template<class V> inline detail::if_soa<V> floor(const V& v) { return detail::Map(v, [](const floatN& c) { return floor(c); }); }
    template<class V> inline detail::if_soa<V> saturate(const V& v) { return detail::Map(v, [](const floatN& c) { return saturate(c); }); }

    template<class V> inline detail::if_soa<V> min(const V& a, const V& b) { return detail::Map(a, b, [](const floatN& p, const floatN& q) { return min(p, q); }); }
    template<class V> inline detail::if_soa<V> max(const V& a, const V& b) { return detail::Map(a, b, [](const floatN& p, const floatN& q) { return max(p, q); }); }
    template<class V> inline detail::if_soa<V> operator*(const V& a, const V& b) { return detail::Map(a, b, [](const floatN& p, const floatN& q) { return p * q; }); }
    template<class V> inline detail::if_soa<V> operator/(const V& a, const V& b) { return detail::Map(a, b, [](const floatN& p, const floatN& q) { return p / q; }); }

    // Every component by the same four-lane value.
    template<class V> inline detail::if_soa<V> operator*(const V& a, const floatN& b) { return detail::Map(a, [&b](const floatN& p) { return p * b; }); }
    template<class V> inline detail::if_soa<V> operator/(const V& a, const floatN& b) { return detail::Map(a, [&b](const floatN& p) { return p / b; }); }

    // a * b + c.
    template<class V> inline detail::if_soa<V> mad(const V& a, const V& b, const V& c)
    {
        return detail::Map(a, b, c, [](const floatN& p, const floatN& q, const floatN& r) { return mad(p, q, r); });
    }

    template<class V> inline detail::if_soa<V> mad(const V& a, const floatN& b, const floatN& c)
    {
        return detail::Map(a, [&b, &c](const floatN& p) { return mad(p, b, c); });
    }

    // Lanes whose mask is set take b, the others a.
    template<class V> inline detail::if_soa<V> select(const V& a, const V& b, const intN& mask)
    {
        return detail::Map(a, b, [&mask](const floatN& p, const floatN& q) { return select(p, q, mask); });
    }

    // Unclamped, one weight per lane.
    template<class V> inline detail::if_soa<V> lerp(const V& a, const V& b, const floatN& t)
    {
        return detail::Map(a, b, [&t](const floatN& p, const floatN& q) { return lerp(p, q, t); });
    }

    // The extremes of each component over its four lanes.
    inline float2 cmin(const floatNx2& v) { return float2(cmin(v.x), cmin(v.y)); }
    inline float3 cmin(const floatNx3& v) { return float3(cmin(v.x), cmin(v.y), cmin(v.z)); }
    inline float2 cmax(const floatNx2& v) { return float2(cmax(v.x), cmax(v.y)); }
    inline float3 cmax(const floatNx3& v) { return float3(cmax(v.x), cmax(v.y), cmax(v.z)); }

    // Summed in the order of the float2 and float3 forms, so each lane is
    // bit-identical to them.
    inline floatN dot(const floatNx2& a, const floatNx2& b) { return a.x * b.x + a.y * b.y; }
    inline floatN dot(const floatNx3& a, const floatNx3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
    inline floatN length(const floatNx2& v) { return sqrt(dot(v, v)); }
    inline floatN length(const floatNx3& v) { return sqrt(dot(v, v)); }

    inline floatNx3 cross(const floatNx3& a, const floatNx3& b)
    {
        return floatNx3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }

    template<class V> inline detail::if_soa<V> normalize(const V& v)
    {
        return v * rsqrt(dot(v, v));
    }

    // Zero where the squared length is not above 1e-30.
    template<class V> inline detail::if_soa<V> normalizeSafe(const V& v)
    {
        const floatN squared = dot(v, v);
        const intN keep = squared > floatN(1e-30f);
        return select(V(detail::Map(v, [](const floatN&) { return floatN(ZERO); })), normalize(v), keep);
    }

    // Every lane's point by the matrix: x * m0 + y * m1 + z * m2.
    inline floatNx3 mul(const float3x3& m, const floatNx3& p)
    {
        const float4 c0(m.m0.p), c1(m.m1.p), c2(m.m2.p);
        return floatNx3(
            (floatN(c0.x) * p.x + floatN(c1.x) * p.y) + floatN(c2.x) * p.z,
            (floatN(c0.y) * p.x + floatN(c1.y) * p.y) + floatN(c2.y) * p.z,
            (floatN(c0.z) * p.x + floatN(c1.z) * p.y) + floatN(c2.z) * p.z);
    }

    inline floatNx3 mul(const affineX& a, const floatNx3& p)
    {
        const floatNx3 r = mul(a.rs, p);
        const float4 t(a.t.p);
        return floatNx3(r.x + floatN(t.x), r.y + floatN(t.y), r.z + floatN(t.z));
    }

    // The rotation matrices of the lanes' Euler angles (radians, rotations
    // applied z, then x, then y): matrix[c] is column c, its components x, y
    // and z rows 0, 1 and 2.
    void eulerToMatrix(const floatNx3& angles, floatNx3 (&matrix)[3]);

    // Each channel clamped to [0, 1], times 255, plus 0.5, truncated; x to byte
    // 0 of the lane's pixel, w to byte 3.
    inline pix4 convert_pixN(const floatNx4& colors)
    {
        const floatN scale(255.0f), half(0.5f);
        const __m128i r = convert_int4(saturate(colors.x) * scale + half).p;
        const __m128i g = convert_int4(saturate(colors.y) * scale + half).p;
        const __m128i b = convert_int4(saturate(colors.z) * scale + half).p;
        const __m128i a = convert_int4(saturate(colors.w) * scale + half).p;
        const __m128i rg = _mm_or_si128(r, _mm_slli_epi32(g, 8));
        const __m128i ba = _mm_or_si128(_mm_slli_epi32(b, 16), _mm_slli_epi32(a, 24));
        return pix4(_mm_or_si128(rg, ba));
    }

    // Byte k of lane j's pixel over 255 (a division, so that 85 gives exactly
    // 85/255) becomes lane j of component k.
    inline floatNx4 convert_floatNx4(const pix4& pixels)
    {
        const __m128i byte = _mm_set1_epi32(0xff);
        const floatN scale(255.0f);
        return floatNx4(
            floatN(_mm_cvtepi32_ps(_mm_and_si128(pixels.p, byte))) / scale,
            floatN(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels.p, 8), byte))) / scale,
            floatN(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels.p, 16), byte))) / scale,
            floatN(_mm_cvtepi32_ps(_mm_srli_epi32(pixels.p, 24))) / scale);
    }
}

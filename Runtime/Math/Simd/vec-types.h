#pragma once
// Four-lane SIMD value types of the math library and their lane-wise
// operators. One 128-bit SSE register per value; a type of width N uses lanes
// x to the Nth lane, the remaining lanes carry no value.

#if !defined(__SSE2__)
#error "The math library's SIMD layer is written for SSE2 (x86-64)."
#endif

#include <emmintrin.h>
#include <cstdint>
#include <type_traits>

namespace math
{
    // Builds a vector of any of these types with every lane 0.
    enum ZeroTag { ZERO };

    struct _int1
    {
        __m128i p;

        _int1() = default;
        explicit _int1(__m128i v) : p(v) {}
        explicit _int1(int s) : p(_mm_set1_epi32(s)) {}
        _int1(ZeroTag) : p(_mm_setzero_si128()) {}

        // A comparison result reads as a truth value.
        operator bool() const { return _mm_cvtsi128_si32(p) != 0; }
    };

    struct _int3
    {
        __m128i p;

        _int3() = default;
        explicit _int3(__m128i v) : p(v) {}
        explicit _int3(int s) : p(_mm_set1_epi32(s)) {}
        _int3(int x, int y, int z) : p(_mm_setr_epi32(x, y, z, 0)) {}
        _int3(ZeroTag) : p(_mm_setzero_si128()) {}
    };

    struct _int4
    {
        __m128i p;

        _int4() = default;
        explicit _int4(__m128i v) : p(v) {}
        explicit _int4(int s) : p(_mm_set1_epi32(s)) {}
        _int4(int x, int y, int z, int w) : p(_mm_setr_epi32(x, y, z, w)) {}
        _int4(ZeroTag) : p(_mm_setzero_si128()) {}
    };

    struct _float1
    {
        __m128 p;  // the value in every lane

        _float1() = default;
        explicit _float1(__m128 v) : p(v) {}
        explicit _float1(float s) : p(_mm_set1_ps(s)) {}
        _float1(ZeroTag) : p(_mm_setzero_ps()) {}

        operator float() const { return _mm_cvtss_f32(p); }
    };

    struct _float3
    {
        __m128 p;

        _float3() = default;
        explicit _float3(__m128 v) : p(v) {}
        explicit _float3(float s) : p(_mm_set1_ps(s)) {}
        explicit _float3(const _float1& s) : p(s.p) {}
        _float3(float x, float y, float z) : p(_mm_setr_ps(x, y, z, 0.0f)) {}
        _float3(ZeroTag) : p(_mm_setzero_ps()) {}

        static const char* GetTypeString() { return "float3"; }

        // Lanes x, y and z only; the fourth lane is neither written nor read.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    struct _float4
    {
        __m128 p;

        _float4() = default;
        explicit _float4(__m128 v) : p(v) {}
        explicit _float4(float s) : p(_mm_set1_ps(s)) {}
        explicit _float4(const _float1& s) : p(s.p) {}
        _float4(float x, float y, float z, float w) : p(_mm_setr_ps(x, y, z, w)) {}
        _float4(const _float3& xyz, float w);
        _float4(ZeroTag) : p(_mm_setzero_ps()) {}

        static const char* GetTypeString() { return "float4"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    typedef _int1 int1;
    typedef _int3 int3;
    typedef _int4 int4;
    typedef _float1 float1;
    typedef _float3 float3;
    typedef _float4 float4;

    // Plain storage without SIMD alignment.
    struct int3_storage
    {
        int x, y, z;

        static const char* GetTypeString() { return "int3_storage"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
            transfer.Transfer(z, "z");
        }
    };

    // Plain float storage the classic vector types can be viewed as; may_alias
    // because the views reinterpret the same memory.
    struct __attribute__((__may_alias__)) float2_storage
    {
        float x, y;
    };

    struct __attribute__((__may_alias__)) float3_storage
    {
        float x, y, z;
    };

    namespace detail
    {
        template<class T> struct float_vector_width : std::integral_constant<int, 0> {};
        template<> struct float_vector_width<_float1> : std::integral_constant<int, 1> {};
        template<> struct float_vector_width<_float3> : std::integral_constant<int, 3> {};
        template<> struct float_vector_width<_float4> : std::integral_constant<int, 4> {};

        template<class T> struct int_vector_width : std::integral_constant<int, 0> {};
        template<> struct int_vector_width<_int1> : std::integral_constant<int, 1> {};
        template<> struct int_vector_width<_int3> : std::integral_constant<int, 3> {};
        template<> struct int_vector_width<_int4> : std::integral_constant<int, 4> {};

        template<class T> struct mask_of;
        template<> struct mask_of<_float1> { typedef _int1 type; };
        template<> struct mask_of<_float3> { typedef _int3 type; };
        template<> struct mask_of<_float4> { typedef _int4 type; };

        template<class T> struct float_of;
        template<> struct float_of<_int1> { typedef _float1 type; };
        template<> struct float_of<_int3> { typedef _float3 type; };
        template<> struct float_of<_int4> { typedef _float4 type; };

        template<class T, class R = T>
        using if_float = typename std::enable_if<(float_vector_width<T>::value > 0), R>::type;
        // Widths above one: these also take a broadcast single lane or scalar.
        template<class T, class R = T>
        using if_wide_float = typename std::enable_if<(float_vector_width<T>::value > 1), R>::type;
        template<class T, class R = T>
        using if_int = typename std::enable_if<(int_vector_width<T>::value > 0), R>::type;

        // Lanes whose sign bit counts for a type of that width.
        constexpr int LaneBits(int width) { return (1 << width) - 1; }
    }

    inline _float4::_float4(const _float3& xyz, float w)
    {
        // Move w into lane 3 next to x, y and z.
        const __m128 zw = _mm_unpackhi_ps(xyz.p, _mm_set1_ps(w));  // z, w, ?, w
        p = _mm_shuffle_ps(xyz.p, zw, _MM_SHUFFLE(1, 0, 1, 0));
    }

    // Arithmetic, lane by lane.
    template<class T> inline detail::if_float<T> operator+(const T& a, const T& b) { return T(_mm_add_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> operator-(const T& a, const T& b) { return T(_mm_sub_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> operator*(const T& a, const T& b) { return T(_mm_mul_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> operator/(const T& a, const T& b) { return T(_mm_div_ps(a.p, b.p)); }
    template<class T> inline detail::if_float<T> operator-(const T& a) { return T(_mm_xor_ps(a.p, _mm_set1_ps(-0.0f))); }

    template<class T> inline detail::if_wide_float<T> operator+(const T& a, const _float1& b) { return T(_mm_add_ps(a.p, b.p)); }
    template<class T> inline detail::if_wide_float<T> operator-(const T& a, const _float1& b) { return T(_mm_sub_ps(a.p, b.p)); }
    template<class T> inline detail::if_wide_float<T> operator*(const T& a, const _float1& b) { return T(_mm_mul_ps(a.p, b.p)); }
    template<class T> inline detail::if_wide_float<T> operator/(const T& a, const _float1& b) { return T(_mm_div_ps(a.p, b.p)); }
    template<class T> inline detail::if_wide_float<T> operator*(const _float1& a, const T& b) { return T(_mm_mul_ps(a.p, b.p)); }

    template<class T> inline detail::if_wide_float<T> operator+(const T& a, float b) { return T(_mm_add_ps(a.p, _mm_set1_ps(b))); }
    template<class T> inline detail::if_wide_float<T> operator-(const T& a, float b) { return T(_mm_sub_ps(a.p, _mm_set1_ps(b))); }
    template<class T> inline detail::if_wide_float<T> operator*(const T& a, float b) { return T(_mm_mul_ps(a.p, _mm_set1_ps(b))); }
    template<class T> inline detail::if_wide_float<T> operator/(const T& a, float b) { return T(_mm_div_ps(a.p, _mm_set1_ps(b))); }
    template<class T> inline detail::if_wide_float<T> operator+(float a, const T& b) { return T(_mm_add_ps(_mm_set1_ps(a), b.p)); }
    template<class T> inline detail::if_wide_float<T> operator-(float a, const T& b) { return T(_mm_sub_ps(_mm_set1_ps(a), b.p)); }
    template<class T> inline detail::if_wide_float<T> operator*(float a, const T& b) { return T(_mm_mul_ps(_mm_set1_ps(a), b.p)); }

    template<class T> inline detail::if_float<T, T&> operator+=(T& a, const T& b) { a.p = _mm_add_ps(a.p, b.p); return a; }
    template<class T> inline detail::if_float<T, T&> operator-=(T& a, const T& b) { a.p = _mm_sub_ps(a.p, b.p); return a; }
    template<class T> inline detail::if_float<T, T&> operator*=(T& a, const T& b) { a.p = _mm_mul_ps(a.p, b.p); return a; }

    // Comparisons give a lane mask: every bit set where the comparison holds.
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator==(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmpeq_ps(a.p, b.p))); }
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator!=(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmpneq_ps(a.p, b.p))); }
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator<(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmplt_ps(a.p, b.p))); }
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator<=(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmple_ps(a.p, b.p))); }
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator>(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmpgt_ps(a.p, b.p))); }
    template<class T> inline detail::if_float<T, typename detail::mask_of<T>::type> operator>=(const T& a, const T& b)
    { return typename detail::mask_of<T>::type(_mm_castps_si128(_mm_cmpge_ps(a.p, b.p))); }

    // Bitwise operators on masks and integer lanes.
    template<class T> inline detail::if_int<T> operator&(const T& a, const T& b) { return T(_mm_and_si128(a.p, b.p)); }
    template<class T> inline detail::if_int<T> operator|(const T& a, const T& b) { return T(_mm_or_si128(a.p, b.p)); }
    template<class T> inline detail::if_int<T> operator^(const T& a, const T& b) { return T(_mm_xor_si128(a.p, b.p)); }
    template<class T> inline detail::if_int<T> operator~(const T& a) { return T(_mm_xor_si128(a.p, _mm_set1_epi32(-1))); }

    // True when the sign bit is set in every (or any) lane of the mask's width.
    template<class T> inline detail::if_int<T, bool> all(const T& mask)
    {
        const int bits = detail::LaneBits(detail::int_vector_width<T>::value);
        return (_mm_movemask_ps(_mm_castsi128_ps(mask.p)) & bits) == bits;
    }

    template<class T> inline detail::if_int<T, bool> any(const T& mask)
    {
        const int bits = detail::LaneBits(detail::int_vector_width<T>::value);
        return (_mm_movemask_ps(_mm_castsi128_ps(mask.p)) & bits) != 0;
    }

    // The lane of b where the mask lane's sign bit is set, of a elsewhere.
    template<class T, class M> inline detail::if_float<T> select(const T& a, const T& b, const M& mask)
    {
        const __m128 m = _mm_castsi128_ps(_mm_srai_epi32(mask.p, 31));
        return T(_mm_or_ps(_mm_andnot_ps(m, a.p), _mm_and_ps(m, b.p)));
    }

    template<class T> inline detail::if_float<T, float> extract(const T& v, int lane)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v.p);
        return lanes[lane];
    }

    template<class T> inline detail::if_float<T> insert(const T& v, int lane, float value)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v.p);
        lanes[lane] = value;
        return T(_mm_load_ps(lanes));
    }

    template<class T> inline detail::if_int<T, int> extract(const T& v, int lane)
    {
        alignas(16) int lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v.p);
        return lanes[lane];
    }

    template<class TransferFunction>
    void _float3::Transfer(TransferFunction& transfer)
    {
        // Through temporaries, so lane w keeps whatever it held.
        float x = extract(*this, 0), y = extract(*this, 1), z = extract(*this, 2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        p = _float4(_float3(x, y, z), extract(*this, 3)).p;
    }

    template<class TransferFunction>
    void _float4::Transfer(TransferFunction& transfer)
    {
        float x = extract(*this, 0), y = extract(*this, 1), z = extract(*this, 2), w = extract(*this, 3);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
        p = _mm_setr_ps(x, y, z, w);
    }
}

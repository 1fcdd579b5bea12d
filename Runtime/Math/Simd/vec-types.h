#pragma once
// Four-lane SIMD value types of the math library and their lane-wise
// operators. One 128-bit SSE register per value; a type of width N uses lanes
// x to the Nth lane, the remaining lanes carry no value.
//
// In this file: swizzle views; the operator sets the types share (as friends
// of empty bases, so that swizzles and scalars convert at the call); the
// types int1 to int4 and float1 to float4; lane masks (all, any); bit
// reinterpretation and value conversion; lane access; plain storage types.

#if !defined(__SSE2__)
#error "The math library's SIMD layer is written for SSE2 (x86-64)."
#endif

#include "Runtime/Math/VectorTransferMetaFlag.h"

#include <emmintrin.h>
#include <cstdint>
#include <type_traits>

namespace math
{
    // Builds a vector of any of these types with every lane 0.
    enum ZeroTag { ZERO };

    struct _int1;
    struct _int2;
    struct _int3;
    struct _int4;
    struct _float1;
    struct _float2;
    struct _float3;
    struct _float4;

    namespace detail
    {
        template<int A, int B, int C, int D> inline __m128 Shuffle(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(D, C, B, A)); }
        template<int A, int B, int C, int D> inline __m128i Shuffle(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(D, C, B, A)); }

        // Read-only views of the vector's register as lanes A, B, C, D. They
        // are members of the vector's lane union, so they read the vector itself.
        template<class Result, int A, int B, int C, int D>
        struct FloatSwizzle
        {
            __m128 p;

            operator Result() const { return Result(Shuffle<A, B, C, D>(p)); }
        };

        template<class Result, int A, int B, int C, int D>
        struct IntSwizzle
        {
            __m128i p;

            operator Result() const { return Result(Shuffle<A, B, C, D>(p)); }
        };

        template<int Width> struct FloatOfWidth;
        template<> struct FloatOfWidth<2> { typedef _float2 type; };
        template<> struct FloatOfWidth<3> { typedef _float3 type; };
        template<> struct FloatOfWidth<4> { typedef _float4 type; };

        template<int Width> struct IntOfWidth;
        template<> struct IntOfWidth<2> { typedef _int2 type; };
        template<> struct IntOfWidth<3> { typedef _int3 type; };
        template<> struct IntOfWidth<4> { typedef _int4 type; };

        // Comparisons give a lane mask, every bit set where they hold; on the
        // one-lane types the result is 1 or 0 so that it reads as a truth value.
        template<class Mask, int Width>
        inline Mask CompareResult(__m128i mask)
        {
            if constexpr (Width == 1)
                return Mask(_mm_and_si128(mask, _mm_set1_epi32(1)));
            else
                return Mask(mask);
        }

        // SSE2 multiplies only the even lanes to 64 bits; the low halves of the
        // even and odd products are interleaved back.
        inline __m128i MulLo(__m128i a, __m128i b)
        {
            const __m128i even = _mm_mul_epu32(a, b);
            const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
            return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
        }

        // No integer division in SSE: lane by lane, truncating toward zero. A
        // zero divisor gives 0 and the most negative value over -1 wraps, so no
        // lane beyond a type's width can trap.
        inline __m128i Div(__m128i a, __m128i b)
        {
            alignas(16) int32_t x[4];
            alignas(16) int32_t y[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(x), a);
            _mm_store_si128(reinterpret_cast<__m128i*>(y), b);
            for (int i = 0; i < 4; ++i)
            {
                if (y[i] == 0)
                    x[i] = 0;
                else if (y[i] == -1)
                    x[i] = static_cast<int32_t>(0u - static_cast<uint32_t>(x[i]));
                else
                    x[i] /= y[i];
            }
            return _mm_load_si128(reinterpret_cast<const __m128i*>(x));
        }

        inline __m128i SelectBits(__m128i a, __m128i b, __m128i mask)
        {
            return _mm_or_si128(_mm_andnot_si128(mask, a), _mm_and_si128(mask, b));
        }

        inline __m128i Not(__m128i a)
        {
            return _mm_xor_si128(a, _mm_set1_epi32(-1));
        }

        // Operators of every float vector type T, Mask being its comparison result.
        template<class T, class Mask, int Width>
        struct FloatOperators
        {
            friend T operator+(const T& a, const T& b) { return T(_mm_add_ps(a.p, b.p)); }
            friend T operator-(const T& a, const T& b) { return T(_mm_sub_ps(a.p, b.p)); }
            friend T operator*(const T& a, const T& b) { return T(_mm_mul_ps(a.p, b.p)); }
            friend T operator/(const T& a, const T& b) { return T(_mm_div_ps(a.p, b.p)); }
            // Flips the sign bits only.
            friend T operator-(const T& a) { return T(_mm_xor_ps(a.p, _mm_set1_ps(-0.0f))); }

            friend T& operator+=(T& a, const T& b) { a.p = _mm_add_ps(a.p, b.p); return a; }
            friend T& operator-=(T& a, const T& b) { a.p = _mm_sub_ps(a.p, b.p); return a; }
            friend T& operator*=(T& a, const T& b) { a.p = _mm_mul_ps(a.p, b.p); return a; }
            friend T& operator/=(T& a, const T& b) { a.p = _mm_div_ps(a.p, b.p); return a; }
            friend T& operator+=(T& a, float b) { a.p = _mm_add_ps(a.p, _mm_set1_ps(b)); return a; }
            friend T& operator-=(T& a, float b) { a.p = _mm_sub_ps(a.p, _mm_set1_ps(b)); return a; }
            friend T& operator*=(T& a, float b) { a.p = _mm_mul_ps(a.p, _mm_set1_ps(b)); return a; }
            friend T& operator/=(T& a, float b) { a.p = _mm_div_ps(a.p, _mm_set1_ps(b)); return a; }

            friend T& operator++(T& a) { return a += 1.0f; }
            friend T& operator--(T& a) { return a -= 1.0f; }
            friend T operator++(T& a, int) { const T old = a; a += 1.0f; return old; }
            friend T operator--(T& a, int) { const T old = a; a -= 1.0f; return old; }

            // IEEE rules: +0 equals -0, a NaN lane is unequal to everything.
            friend Mask operator==(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmpeq_ps(a.p, b.p))); }
            friend Mask operator!=(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmpneq_ps(a.p, b.p))); }
            friend Mask operator<(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmplt_ps(a.p, b.p))); }
            friend Mask operator<=(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmple_ps(a.p, b.p))); }
            friend Mask operator>(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmpgt_ps(a.p, b.p))); }
            friend Mask operator>=(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_castps_si128(_mm_cmpge_ps(a.p, b.p))); }
        };

        // Mixed forms of the wider float types: a single lane or a scalar is
        // broadcast. (The one-lane type mixes with scalars as a float.)
        template<class T, class One>
        struct FloatBroadcastOperators
        {
            friend T operator+(const T& a, const One& b) { return T(_mm_add_ps(a.p, b.p)); }
            friend T operator-(const T& a, const One& b) { return T(_mm_sub_ps(a.p, b.p)); }
            friend T operator*(const T& a, const One& b) { return T(_mm_mul_ps(a.p, b.p)); }
            friend T operator/(const T& a, const One& b) { return T(_mm_div_ps(a.p, b.p)); }
            friend T operator+(const One& a, const T& b) { return T(_mm_add_ps(a.p, b.p)); }
            friend T operator-(const One& a, const T& b) { return T(_mm_sub_ps(a.p, b.p)); }
            friend T operator*(const One& a, const T& b) { return T(_mm_mul_ps(a.p, b.p)); }
            friend T operator/(const One& a, const T& b) { return T(_mm_div_ps(a.p, b.p)); }

            friend T operator+(const T& a, float b) { return T(_mm_add_ps(a.p, _mm_set1_ps(b))); }
            friend T operator-(const T& a, float b) { return T(_mm_sub_ps(a.p, _mm_set1_ps(b))); }
            friend T operator*(const T& a, float b) { return T(_mm_mul_ps(a.p, _mm_set1_ps(b))); }
            friend T operator/(const T& a, float b) { return T(_mm_div_ps(a.p, _mm_set1_ps(b))); }
            friend T operator+(float a, const T& b) { return T(_mm_add_ps(_mm_set1_ps(a), b.p)); }
            friend T operator-(float a, const T& b) { return T(_mm_sub_ps(_mm_set1_ps(a), b.p)); }
            friend T operator*(float a, const T& b) { return T(_mm_mul_ps(_mm_set1_ps(a), b.p)); }
            friend T operator/(float a, const T& b) { return T(_mm_div_ps(_mm_set1_ps(a), b.p)); }

            friend T& operator+=(T& a, const One& b) { a.p = _mm_add_ps(a.p, b.p); return a; }
            friend T& operator-=(T& a, const One& b) { a.p = _mm_sub_ps(a.p, b.p); return a; }
            friend T& operator*=(T& a, const One& b) { a.p = _mm_mul_ps(a.p, b.p); return a; }
            friend T& operator/=(T& a, const One& b) { a.p = _mm_div_ps(a.p, b.p); return a; }
        };

        // Operators of every integer vector type T: signed 32-bit lanes,
        // arithmetic wrapping, division truncating toward zero.
        template<class T, class Mask, int Width>
        struct IntOperators
        {
            friend T operator+(const T& a, const T& b) { return T(_mm_add_epi32(a.p, b.p)); }
            friend T operator-(const T& a, const T& b) { return T(_mm_sub_epi32(a.p, b.p)); }
            friend T operator*(const T& a, const T& b) { return T(MulLo(a.p, b.p)); }
            friend T operator/(const T& a, const T& b) { return T(Div(a.p, b.p)); }
            friend T operator-(const T& a) { return T(_mm_sub_epi32(_mm_setzero_si128(), a.p)); }

            friend T operator&(const T& a, const T& b) { return T(_mm_and_si128(a.p, b.p)); }
            friend T operator|(const T& a, const T& b) { return T(_mm_or_si128(a.p, b.p)); }
            friend T operator^(const T& a, const T& b) { return T(_mm_xor_si128(a.p, b.p)); }
            friend T operator~(const T& a) { return T(Not(a.p)); }
            // Shifts by a count of 0 to 31; the right shift extends the sign.
            friend T operator<<(const T& a, int count) { return T(_mm_sll_epi32(a.p, _mm_cvtsi32_si128(count))); }
            friend T operator>>(const T& a, int count) { return T(_mm_sra_epi32(a.p, _mm_cvtsi32_si128(count))); }

            friend T& operator+=(T& a, const T& b) { return a = a + b; }
            friend T& operator-=(T& a, const T& b) { return a = a - b; }
            friend T& operator*=(T& a, const T& b) { return a = a * b; }
            friend T& operator/=(T& a, const T& b) { return a = a / b; }
            friend T& operator&=(T& a, const T& b) { return a = a & b; }
            friend T& operator|=(T& a, const T& b) { return a = a | b; }
            friend T& operator^=(T& a, const T& b) { return a = a ^ b; }
            friend T& operator+=(T& a, int b) { return a = a + T(b); }
            friend T& operator-=(T& a, int b) { return a = a - T(b); }
            friend T& operator*=(T& a, int b) { return a = a * T(b); }
            friend T& operator/=(T& a, int b) { return a = a / T(b); }
            friend T& operator<<=(T& a, int count) { return a = a << count; }
            friend T& operator>>=(T& a, int count) { return a = a >> count; }

            friend T& operator++(T& a) { return a += 1; }
            friend T& operator--(T& a) { return a -= 1; }
            friend T operator++(T& a, int) { const T old = a; a += 1; return old; }
            friend T operator--(T& a, int) { const T old = a; a -= 1; return old; }

            friend Mask operator==(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_cmpeq_epi32(a.p, b.p)); }
            friend Mask operator!=(const T& a, const T& b) { return CompareResult<Mask, Width>(Not(_mm_cmpeq_epi32(a.p, b.p))); }
            friend Mask operator<(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_cmplt_epi32(a.p, b.p)); }
            friend Mask operator<=(const T& a, const T& b) { return CompareResult<Mask, Width>(Not(_mm_cmpgt_epi32(a.p, b.p))); }
            friend Mask operator>(const T& a, const T& b) { return CompareResult<Mask, Width>(_mm_cmpgt_epi32(a.p, b.p)); }
            friend Mask operator>=(const T& a, const T& b) { return CompareResult<Mask, Width>(Not(_mm_cmplt_epi32(a.p, b.p))); }
        };

        template<class T, class One>
        struct IntBroadcastOperators
        {
            friend T operator+(const T& a, const One& b) { return T(_mm_add_epi32(a.p, b.p)); }
            friend T operator-(const T& a, const One& b) { return T(_mm_sub_epi32(a.p, b.p)); }
            friend T operator*(const T& a, const One& b) { return T(MulLo(a.p, b.p)); }
            friend T operator/(const T& a, const One& b) { return T(Div(a.p, b.p)); }
            friend T operator+(const One& a, const T& b) { return T(_mm_add_epi32(a.p, b.p)); }
            friend T operator-(const One& a, const T& b) { return T(_mm_sub_epi32(a.p, b.p)); }
            friend T operator*(const One& a, const T& b) { return T(MulLo(a.p, b.p)); }
            friend T operator/(const One& a, const T& b) { return T(Div(a.p, b.p)); }

            friend T operator+(const T& a, int b) { return T(_mm_add_epi32(a.p, _mm_set1_epi32(b))); }
            friend T operator-(const T& a, int b) { return T(_mm_sub_epi32(a.p, _mm_set1_epi32(b))); }
            friend T operator*(const T& a, int b) { return T(MulLo(a.p, _mm_set1_epi32(b))); }
            friend T operator/(const T& a, int b) { return T(Div(a.p, _mm_set1_epi32(b))); }
            friend T operator+(int a, const T& b) { return T(_mm_add_epi32(_mm_set1_epi32(a), b.p)); }
            friend T operator-(int a, const T& b) { return T(_mm_sub_epi32(_mm_set1_epi32(a), b.p)); }
            friend T operator*(int a, const T& b) { return T(MulLo(_mm_set1_epi32(a), b.p)); }
            friend T operator/(int a, const T& b) { return T(Div(_mm_set1_epi32(a), b.p)); }

            friend T& operator+=(T& a, const One& b) { a.p = _mm_add_epi32(a.p, b.p); return a; }
            friend T& operator-=(T& a, const One& b) { a.p = _mm_sub_epi32(a.p, b.p); return a; }
            friend T& operator*=(T& a, const One& b) { a.p = MulLo(a.p, b.p); return a; }
            friend T& operator/=(T& a, const One& b) { a.p = Div(a.p, b.p); return a; }
        };
    }

    struct _int1 : detail::IntOperators<_int1, _int1, 1>
    {
        __m128i p;  // the value in every lane

        _int1() = default;
        explicit _int1(__m128i v) : p(v) {}
        explicit _int1(int s) : p(_mm_set1_epi32(s)) {}
        _int1(ZeroTag) : p(_mm_setzero_si128()) {}

        operator int() const { return _mm_cvtsi128_si32(p); }
    };

    struct _int2 : detail::IntOperators<_int2, _int2, 2>, detail::IntBroadcastOperators<_int2, _int1>
    {
        __m128i p;

        _int2() = default;
        explicit _int2(__m128i v) : p(v) {}
        explicit _int2(int s) : p(_mm_set1_epi32(s)) {}
        _int2(int x, int y) : p(_mm_setr_epi32(x, y, 0, 0)) {}
        _int2(ZeroTag) : p(_mm_setzero_si128()) {}
    };

    struct _int3 : detail::IntOperators<_int3, _int3, 3>, detail::IntBroadcastOperators<_int3, _int1>
    {
        __m128i p;

        _int3() = default;
        explicit _int3(__m128i v) : p(v) {}
        explicit _int3(int s) : p(_mm_set1_epi32(s)) {}
        _int3(int x, int y, int z) : p(_mm_setr_epi32(x, y, z, 0)) {}
        _int3(ZeroTag) : p(_mm_setzero_si128()) {}
    };

    struct _int4 : detail::IntOperators<_int4, _int4, 4>, detail::IntBroadcastOperators<_int4, _int1>
    {
        // The lanes read and written one at a time (x to w) and the swizzles
        // share the register.
        union
        {
            __m128i p;
            struct
            {
                int x, y, z, w;
            };
#define MATH_SWIZZLE(name, width, a, b, c, d) detail::IntSwizzle<detail::IntOfWidth<width>::type, a, b, c, d> name;
#include "Runtime/Math/Simd/vec-swizzles.inc"
#undef MATH_SWIZZLE
        };

        _int4() = default;
        explicit _int4(__m128i v) : p(v) {}
        explicit _int4(int s) : p(_mm_set1_epi32(s)) {}
        _int4(int x, int y, int z, int w) : p(_mm_setr_epi32(x, y, z, w)) {}
        _int4(ZeroTag) : p(_mm_setzero_si128()) {}
    };

    struct _float1 : detail::FloatOperators<_float1, _int1, 1>
    {
        __m128 p;  // the value in every lane

        _float1() = default;
        explicit _float1(__m128 v) : p(v) {}
        explicit _float1(float s) : p(_mm_set1_ps(s)) {}
        _float1(ZeroTag) : p(_mm_setzero_ps()) {}

        operator float() const { return _mm_cvtss_f32(p); }
    };

    struct _float2 : detail::FloatOperators<_float2, _int2, 2>, detail::FloatBroadcastOperators<_float2, _float1>
    {
        __m128 p;

        _float2() = default;
        explicit _float2(__m128 v) : p(v) {}
        explicit _float2(float s) : p(_mm_set1_ps(s)) {}
        explicit _float2(const _float1& s) : p(s.p) {}
        _float2(float x, float y) : p(_mm_setr_ps(x, y, 0.0f, 0.0f)) {}
        _float2(ZeroTag) : p(_mm_setzero_ps()) {}
    };

    struct _float3 : detail::FloatOperators<_float3, _int3, 3>, detail::FloatBroadcastOperators<_float3, _float1>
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

    struct _float4 : detail::FloatOperators<_float4, _int4, 4>, detail::FloatBroadcastOperators<_float4, _float1>
    {
        union
        {
            __m128 p;
            struct
            {
                float x, y, z, w;
            };
#define MATH_SWIZZLE(name, width, a, b, c, d) detail::FloatSwizzle<detail::FloatOfWidth<width>::type, a, b, c, d> name;
#include "Runtime/Math/Simd/vec-swizzles.inc"
#undef MATH_SWIZZLE
        };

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
    typedef _int2 int2;
    typedef _int3 int3;
    typedef _int4 int4;
    typedef _float1 float1;
    typedef _float2 float2;
    typedef _float3 float3;
    typedef _float4 float4;

    static_assert(sizeof(_float4) == 16 && alignof(_float4) == 16, "a float4 is one SSE register");
    static_assert(sizeof(_int4) == 16 && alignof(_int4) == 16, "an int4 is one SSE register");
    static_assert(std::is_trivially_copyable<_float4>::value && std::is_trivially_copyable<_int4>::value,
        "SIMD values are copied as bytes by the containers");

    // Plain storage of four floats with the size and alignment of a float4,
    // so that an array of it reads as an array of float4.
    struct alignas(16) float4_storage_aligned
    {
        float x, y, z, w;
    };

    static_assert(sizeof(float4_storage_aligned) == sizeof(_float4) && alignof(float4_storage_aligned) == alignof(_float4),
        "float4_storage_aligned must share the layout of float4");

    // Plain storage without SIMD alignment.
    struct int2_storage
    {
        int x, y;

        static const char* GetTypeString() { return "int2_storage"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
        }
    };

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
        float2_storage() = default;
        float2_storage(float x_, float y_) : x(x_), y(y_) {}

        float x, y;
    };

    struct __attribute__((__may_alias__)) float3_storage
    {
        float x, y, z;
    };

    // Four floats without the SIMD alignment of a float4.
    struct __attribute__((__may_alias__)) float4_storage
    {
        float4_storage() = default;
        float4_storage(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

        float x, y, z, w;
    };

    static_assert(sizeof(float2_storage) == 8 && sizeof(float4_storage) == 16 && std::is_trivially_copyable<float4_storage>::value,
        "storage types are their packed components");

    namespace detail
    {
        template<class T> struct float_vector_width : std::integral_constant<int, 0> {};
        template<> struct float_vector_width<_float1> : std::integral_constant<int, 1> {};
        template<> struct float_vector_width<_float2> : std::integral_constant<int, 2> {};
        template<> struct float_vector_width<_float3> : std::integral_constant<int, 3> {};
        template<> struct float_vector_width<_float4> : std::integral_constant<int, 4> {};

        template<class T> struct int_vector_width : std::integral_constant<int, 0> {};
        template<> struct int_vector_width<_int1> : std::integral_constant<int, 1> {};
        template<> struct int_vector_width<_int2> : std::integral_constant<int, 2> {};
        template<> struct int_vector_width<_int3> : std::integral_constant<int, 3> {};
        template<> struct int_vector_width<_int4> : std::integral_constant<int, 4> {};

        template<class T> struct mask_of;
        template<> struct mask_of<_float1> { typedef _int1 type; };
        template<> struct mask_of<_float2> { typedef _int2 type; };
        template<> struct mask_of<_float3> { typedef _int3 type; };
        template<> struct mask_of<_float4> { typedef _int4 type; };

        template<class T> struct float_of;
        template<> struct float_of<_int1> { typedef _float1 type; };
        template<> struct float_of<_int2> { typedef _float2 type; };
        template<> struct float_of<_int3> { typedef _float3 type; };
        template<> struct float_of<_int4> { typedef _float4 type; };

        template<class T, class R = T>
        using if_float = typename std::enable_if<(float_vector_width<T>::value > 0), R>::type;
        template<class T, class R = T>
        using if_wide_float = typename std::enable_if<(float_vector_width<T>::value > 1), R>::type;
        template<class T, class R = T>
        using if_int = typename std::enable_if<(int_vector_width<T>::value > 0), R>::type;
        template<class T, class R = T>
        using if_wide_int = typename std::enable_if<(int_vector_width<T>::value > 1), R>::type;

        template<class T>
        using mask_t = typename mask_of<T>::type;

        // Lanes whose sign bit counts for a type of that width.
        constexpr int LaneBits(int width) { return (1 << width) - 1; }

        template<class T>
        constexpr int WidthOf() { return float_vector_width<T>::value + int_vector_width<T>::value; }

        inline int SignBits(__m128 v) { return _mm_movemask_ps(v); }
        inline int SignBits(__m128i v) { return _mm_movemask_ps(_mm_castsi128_ps(v)); }
    }

    inline _float4::_float4(const _float3& xyz, float w)
    {
        // Move w into lane 3 next to x, y and z.
        const __m128 zw = _mm_unpackhi_ps(xyz.p, _mm_set1_ps(w));  // z, w, ?, w
        p = _mm_shuffle_ps(xyz.p, zw, _MM_SHUFFLE(1, 0, 1, 0));
    }

    // True (1) when the sign bit is set in every (or any) lane of the mask's
    // width; float vectors count as masks by their sign bits too.
    template<class T>
    inline typename std::enable_if<(detail::WidthOf<T>() > 0), int>::type all(const T& mask)
    {
        const int bits = detail::LaneBits(detail::WidthOf<T>());
        return (detail::SignBits(mask.p) & bits) == bits;
    }

    template<class T>
    inline typename std::enable_if<(detail::WidthOf<T>() > 0), int>::type any(const T& mask)
    {
        const int bits = detail::LaneBits(detail::WidthOf<T>());
        return (detail::SignBits(mask.p) & bits) != 0;
    }

    // The bit patterns unchanged.
    inline _int4 as_int4(const _float4& v) { return _int4(_mm_castps_si128(v.p)); }
    inline _int3 as_int3(const _float3& v) { return _int3(_mm_castps_si128(v.p)); }
    inline _int2 as_int2(const _float2& v) { return _int2(_mm_castps_si128(v.p)); }
    inline _float4 as_float4(const _int4& v) { return _float4(_mm_castsi128_ps(v.p)); }
    inline _float3 as_float3(const _int3& v) { return _float3(_mm_castsi128_ps(v.p)); }
    inline _float2 as_float2(const _int2& v) { return _float2(_mm_castsi128_ps(v.p)); }

    // Float to integer truncates toward zero; integer to float rounds to nearest.
    inline _int4 convert_int4(const _float4& v) { return _int4(_mm_cvttps_epi32(v.p)); }
    inline _int3 convert_int3(const _float3& v) { return _int3(_mm_cvttps_epi32(v.p)); }
    inline _int2 convert_int2(const _float2& v) { return _int2(_mm_cvttps_epi32(v.p)); }
    inline _float4 convert_float4(const _int4& v) { return _float4(_mm_cvtepi32_ps(v.p)); }
    inline _float3 convert_float3(const _int3& v) { return _float3(_mm_cvtepi32_ps(v.p)); }
    inline _float2 convert_float2(const _int2& v) { return _float2(_mm_cvtepi32_ps(v.p)); }

    // A point made a direction: the fourth lane cleared.
    inline _float4 vector(const _float4& v)
    {
        return _float4(_mm_and_ps(v.p, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))));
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

    template<class T> inline detail::if_int<T> insert(const T& v, int lane, int value)
    {
        alignas(16) int lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v.p);
        lanes[lane] = value;
        return T(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes)));
    }

    template<class TransferFunction>
    void _float3::Transfer(TransferFunction& transfer)
    {
        // Through temporaries, so lane w keeps whatever it held.
        float x = extract(*this, 0), y = extract(*this, 1), z = extract(*this, 2);
        transfer.AddMetaFlag(kVectorTransferMetaFlag);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        p = _float4(_float3(x, y, z), extract(*this, 3)).p;
    }

    template<class TransferFunction>
    void _float4::Transfer(TransferFunction& transfer)
    {
        float x = extract(*this, 0), y = extract(*this, 1), z = extract(*this, 2), w = extract(*this, 3);
        transfer.AddMetaFlag(kVectorTransferMetaFlag);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
        p = _mm_setr_ps(x, y, z, w);
    }
}

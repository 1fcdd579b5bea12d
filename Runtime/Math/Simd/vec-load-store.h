#pragma once
// Loads and stores of SIMD lanes. The int and float forms take any 4-byte
// aligned address (the _aligned forms a 16-byte aligned one) and touch exactly
// as many elements as their width; the byte forms take any address.

#include "Runtime/Math/Simd/vec-types.h"

#include <cstring>

namespace math
{
    inline _int4 vload4i(const int* p) { return _int4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }

    inline _int3 vload3i(const int* p)
    {
        const __m128i xy = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _int3(_mm_unpacklo_epi64(xy, _mm_cvtsi32_si128(p[2])));
    }

    inline _int2 vload2i(const int* p) { return _int2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
    inline _int1 vload1i(const int* p) { return _int1(*p); }
    inline _int4 vload4i_aligned(const int* p) { return _int4(_mm_load_si128(reinterpret_cast<const __m128i*>(p))); }

    inline void vstore4i(int* p, const _int4& v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.p); }

    inline void vstore3i(int* p, const _int3& v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v.p);
        p[2] = _mm_cvtsi128_si32(_mm_shuffle_epi32(v.p, _MM_SHUFFLE(2, 2, 2, 2)));
    }

    inline void vstore2i(int* p, const _int2& v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v.p); }
    inline void vstore1i(int* p, const _int1& v) { *p = _mm_cvtsi128_si32(v.p); }
    inline void vstore4i_aligned(int* p, const _int4& v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v.p); }

    inline _float4 vload4f(const float* p) { return _float4(_mm_loadu_ps(p)); }

    inline _float3 vload3f(const float* p)
    {
        const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        return _float3(_mm_movelh_ps(xy, _mm_load_ss(p + 2)));
    }

    inline _float2 vload2f(const float* p) { return _float2(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))); }
    inline _float1 vload1f(const float* p) { return _float1(_mm_load1_ps(p)); }
    inline _float4 vload4f_aligned(const float* p) { return _float4(_mm_load_ps(p)); }

    inline void vstore4f(float* p, const _float4& v) { _mm_storeu_ps(p, v.p); }

    inline void vstore3f(float* p, const _float3& v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v.p));
        _mm_store_ss(p + 2, _mm_movehl_ps(v.p, v.p));
    }

    inline void vstore2f(float* p, const _float2& v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v.p)); }
    inline void vstore1f(float* p, const _float1& v) { _mm_store_ss(p, v.p); }
    inline void vstore4f_aligned(float* p, const _float4& v) { _mm_store_ps(p, v.p); }

    // Sixteen bytes as they are: no widening, no sign extension.
    inline _int4 vload16uc(const unsigned char* p) { return _int4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
    inline _int4 vload16c(const char* p) { return _int4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
    inline void vstore16c(char* p, const _int4& v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.p); }

    // Four bytes as one 32-bit lane.
    inline _int1 vload4c(const char* p)
    {
        int value;
        std::memcpy(&value, p, sizeof(value));
        return _int1(value);
    }

    inline void vstore4c(char* p, const _int1& v)
    {
        const int value = _mm_cvtsi128_si32(v.p);
        std::memcpy(p, &value, sizeof(value));
    }
}

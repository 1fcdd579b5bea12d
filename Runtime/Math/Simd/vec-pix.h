#pragma once
// Four RGBA8 pixels in one register: pixel j in 32-bit lane j, channel k at
// byte 4j + k. Channel arithmetic treats bytes as fractions of 255.

#include "Runtime/Math/Simd/vec-math.h"

#include <cstdint>

// The pixel whose bytes in memory are c0, c1, c2, c3 (little-endian target).
#define MAKE_PIX(c0, c1, c2, c3) \
    (static_cast<uint32_t>(c0) | (static_cast<uint32_t>(c1) << 8) | (static_cast<uint32_t>(c2) << 16) | (static_cast<uint32_t>(c3) << 24))

namespace math
{
    struct pix4
    {
        __m128i p;

        pix4() = default;
        explicit pix4(__m128i v) : p(v) {}
        // Sixteen bytes, bits unchanged.
        explicit pix4(const _int4& bytes) : p(bytes.p) {}
        pix4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3)
            : p(_mm_setr_epi32(static_cast<int>(p0), static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3))) {}

        // Pixel by pixel as 32-bit integers.
        friend _int4 operator==(const pix4& a, const pix4& b) { return _int4(_mm_cmpeq_epi32(a.p, b.p)); }

        // Per byte, saturating at 255.
        friend pix4 operator+(const pix4& a, const pix4& b) { return pix4(_mm_adds_epu8(a.p, b.p)); }
    };

    typedef pix4 pixN;

    namespace detail
    {
        // x * y / 255 rounded to nearest on 16-bit lanes holding bytes:
        // t = x * y + 128, then (t + t / 256) / 256.
        inline __m128i MultiplyBytes16(__m128i x, __m128i y)
        {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(0x0080));
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        }

        // x + floor(((y - x) * w + 128) / 256) mod 256; the 16-bit wrap of the
        // product shifts the sum by a multiple of 256, which the mask removes.
        inline __m128i LerpBytes16(__m128i x, __m128i y, __m128i w)
        {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(y, x), w), _mm_set1_epi16(0x0080));
            return _mm_and_si128(_mm_add_epi16(x, _mm_srai_epi16(t, 8)), _mm_set1_epi16(0x00ff));
        }
    }

    inline pix4 operator*(const pix4& a, const pix4& b)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = detail::MultiplyBytes16(_mm_unpacklo_epi8(a.p, zero), _mm_unpacklo_epi8(b.p, zero));
        const __m128i high = detail::MultiplyBytes16(_mm_unpackhi_epi8(a.p, zero), _mm_unpackhi_epi8(b.p, zero));
        return pix4(_mm_packus_epi16(low, high));
    }

    // Each channel from a towards b by the weight byte at its position (0 to 255).
    inline pix4 lerp(const pix4& a, const pix4& b, const _int4& weights)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = detail::LerpBytes16(_mm_unpacklo_epi8(a.p, zero), _mm_unpacklo_epi8(b.p, zero), _mm_unpacklo_epi8(weights.p, zero));
        const __m128i high = detail::LerpBytes16(_mm_unpackhi_epi8(a.p, zero), _mm_unpackhi_epi8(b.p, zero), _mm_unpackhi_epi8(weights.p, zero));
        return pix4(_mm_packus_epi16(low, high));
    }

    // One pixel from the low 8 bits of lanes 0 to 3 (lane k is channel k), in
    // all four pixels.
    inline pix4 convert_pix1(const _int4& channels)
    {
        const __m128i bytes = _mm_and_si128(channels.p, _mm_set1_epi32(0xff));
        const __m128i words = _mm_packs_epi32(bytes, bytes);
        return pix4(_mm_packus_epi16(words, words));
    }

    // Channels 0 to 2 of a, channel 3 of b.
    inline pix4 copy_alpha(const pix4& a, const pix4& b)
    {
        return pix4(detail::SelectBits(a.p, b.p, _mm_set1_epi32(static_cast<int>(0xff000000u))));
    }

    // One weight per pixel in pixel layout: weight * 255, truncated, in all
    // four bytes of the lane.
    inline _int4 pix_weight(const _float4& weights)
    {
        const __m128i w = _mm_cvttps_epi32(_mm_mul_ps(weights.p, _mm_set1_ps(255.0f)));
        const __m128i w2 = _mm_or_si128(w, _mm_slli_epi32(w, 8));
        return _int4(_mm_or_si128(w2, _mm_slli_epi32(w2, 16)));
    }

    // Byte j of the result is byte (mask byte j AND 15) of p. SSE2 has no byte
    // shuffle, so this goes through memory.
    inline pix4 pix_permute4(const pix4& p, const _int4& mask)
    {
        alignas(16) uint8_t source[16];
        alignas(16) uint8_t indices[16];
        alignas(16) uint8_t result[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(source), p.p);
        _mm_store_si128(reinterpret_cast<__m128i*>(indices), mask.p);
        for (int j = 0; j < 16; ++j)
            result[j] = source[indices[j] & 15];
        return pix4(_mm_load_si128(reinterpret_cast<const __m128i*>(result)));
    }
}

#include "Runtime/Math/Gradient.h"

#include <string.h>

namespace
{
    const float kTimeScale = 65535.0f;
    // The single-precision 1/65535 of the optimized form; dividing by 65535
    // differs from it in the last bit for some times.
    const float kInverseTimeScale = BitsAsFloat(0x37800080u);

    // Below 0 gives 0, above 1 gives 65535, otherwise rounded; NaN gives 0.
    uint16_t TimeToUInt16(float time)
    {
        if (!(time >= 0.0f))
            return 0;
        if (time > 1.0f)
            return 65535;
        return static_cast<uint16_t>(time * kTimeScale + 0.5f);
    }

    // Swaps neighbours whose later entry is strictly smaller, so equal
    // entries keep their order. From 0 a swap steps on to 1.
    template<class Less, class Swap>
    void GnomeSort(int count, Less less, Swap swap)
    {
        int p = 0;
        while (p < count - 1)
        {
            if (less(p + 1, p))
            {
                swap(p, p + 1);
                p = p > 0 ? p - 1 : 1;
            }
            else
            {
                ++p;
            }
        }
    }

    int ClampedCount(int count)
    {
        return count < Gradient::kMaxNumKeys ? count : Gradient::kMaxNumKeys;
    }

    inline __m128 Broadcast(float value) { return _mm_set1_ps(value); }

    // One side (the colour keys or the alpha keys) on four lanes. channels
    // are the offsets within ColorRGBAf of the channels read. Segments that
    // every lane has passed are skipped; lanes merge with masks.
    template<GradientMode mode, int channelCount>
    void EvaluateSide(const ColorRGBAf* keys, const uint16_t* times, int count, const int* channels, __m128 t, __m128* out)
    {
        if (count < 2)
        {
            for (int c = 0; c < channelCount; ++c)
                out[c] = Broadcast(1.0f);
            return;
        }
        count = ClampedCount(count);

        __m128 tt = _mm_mul_ps(t, Broadcast(kTimeScale));
        // A NaN time lands on the first key: max returns its second operand.
        tt = _mm_max_ps(tt, Broadcast(times[0]));
        tt = _mm_min_ps(tt, Broadcast(times[count - 1]));

        // Keys out of time order (stored data is not re-sorted) can leave a
        // lane without a key at or after it; it takes the last key.
        for (int c = 0; c < channelCount; ++c)
            out[c] = Broadcast(keys[count - 1].GetPtr()[channels[c]]);

        __m128 done = _mm_setzero_ps();
        for (int j = mode == kGradientModeBlend ? 1 : 0; j < count; ++j)
        {
            const __m128 tj = Broadcast(times[j]);
            const __m128 take = _mm_andnot_ps(done, _mm_cmple_ps(tt, tj));
            if (_mm_movemask_ps(take) == 0)
                continue;

            if (mode == kGradientModeBlend)
            {
                const __m128 t0 = Broadcast(times[j - 1]);
                const __m128 length = _mm_max_ps(_mm_sub_ps(tj, t0), Broadcast(0.000001f));
                const __m128 f = _mm_min_ps(_mm_div_ps(_mm_sub_ps(tt, t0), length), Broadcast(1.0f));
                for (int c = 0; c < channelCount; ++c)
                {
                    const float k0 = keys[j - 1].GetPtr()[channels[c]];
                    const float k1 = keys[j].GetPtr()[channels[c]];
                    const __m128 value = _mm_add_ps(_mm_mul_ps(Broadcast(k1 - k0), f), Broadcast(k0));
                    out[c] = _mm_or_ps(_mm_andnot_ps(take, out[c]), _mm_and_ps(take, value));
                }
            }
            else
            {
                for (int c = 0; c < channelCount; ++c)
                    out[c] = _mm_or_ps(_mm_andnot_ps(take, out[c]), _mm_and_ps(take, Broadcast(keys[j].GetPtr()[channels[c]])));
            }

            done = _mm_or_ps(done, take);
            if (_mm_movemask_ps(done) == 0xF)
                break;
        }
    }

    const int kColorChannels[3] = { 0, 1, 2 };
    const int kAlphaChannel[1] = { 3 };

    template<GradientMode mode>
    math::floatNx4 EvaluateLanes(const Gradient& gradient, __m128 t)
    {
        __m128 rgb[3];
        __m128 alpha[1];
        EvaluateSide<mode, 3>(gradient.m_Keys, gradient.m_ColorTimes, gradient.m_NumColorKeys, kColorChannels, t, rgb);
        EvaluateSide<mode, 1>(gradient.m_Keys, gradient.m_AlphaTimes, gradient.m_NumAlphaKeys, kAlphaChannel, t, alpha);
        return math::floatNx4(math::float4(rgb[0]), math::float4(rgb[1]), math::float4(rgb[2]), math::float4(alpha[0]));
    }

    // Each channel clamped to [0, 1], times 255 plus 0.5, truncated: the
    // rounding of ColorRGBA32::Set. A NaN channel gives 0.
    __m128i ChannelToBytes(const math::float4& v)
    {
        const __m128 clamped = _mm_min_ps(_mm_max_ps(v.p, _mm_setzero_ps()), Broadcast(1.0f));
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, Broadcast(255.0f)), Broadcast(0.5f)));
    }

    math::pix4 PackColors(const math::floatNx4& c)
    {
        __m128i words = ChannelToBytes(c.x);
        words = _mm_or_si128(words, _mm_slli_epi32(ChannelToBytes(c.y), 8));
        words = _mm_or_si128(words, _mm_slli_epi32(ChannelToBytes(c.z), 16));
        words = _mm_or_si128(words, _mm_slli_epi32(ChannelToBytes(c.w), 24));
        return math::pix4(words);
    }

    ColorRGBA32 FirstPixel(const math::pix4& pixels)
    {
        return ColorRGBA32::FromUInt32(static_cast<uint32_t>(_mm_cvtsi128_si32(pixels.p)));
    }

    // Newton-Raphson twice on the processor's estimate; the estimate where
    // that gives NaN.
    float RefinedReciprocal(float d)
    {
        const float e = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d)));
        const float r1 = (2.0000005f - d * e) * e;
        const float r2 = (2.0f - d * r1) * r1;
        return r2 != r2 ? e : r2;
    }
}

Gradient::Gradient()
{
    memset(m_Keys, 0, sizeof(m_Keys));
    memset(m_ColorTimes, 0, sizeof(m_ColorTimes));
    memset(m_AlphaTimes, 0, sizeof(m_AlphaTimes));
    m_Keys[0] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Keys[1] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
    m_Mode = kGradientModeBlend;
}

void Gradient::SetColorKeys(const ColorKey* keys, unsigned int count)
{
    const int n = count < kMaxNumKeys ? static_cast<int>(count) : kMaxNumKeys;
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = keys[i].color.r;
        m_Keys[i].g = keys[i].color.g;
        m_Keys[i].b = keys[i].color.b;
        m_ColorTimes[i] = TimeToUInt16(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    GnomeSort(n, [this](int a, int b) { return m_ColorTimes[a] < m_ColorTimes[b]; }, [this](int a, int b) { SwapColorKeys(a, b); });
    ValidateColorKeys();
}

void Gradient::SetAlphaKeys(const AlphaKey* keys, unsigned int count)
{
    const int n = count < kMaxNumKeys ? static_cast<int>(count) : kMaxNumKeys;
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = keys[i].alpha;
        m_AlphaTimes[i] = TimeToUInt16(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    GnomeSort(n, [this](int a, int b) { return m_AlphaTimes[a] < m_AlphaTimes[b]; }, [this](int a, int b) { SwapAlphaKeys(a, b); });
    ValidateAlphaKeys();
}

void Gradient::SetKeys(const ColorKey* colorKeys, unsigned int colorCount, const AlphaKey* alphaKeys, unsigned int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

void Gradient::SwapColorKeys(int i, int j)
{
    ColorRGBAf& a = m_Keys[i];
    ColorRGBAf& b = m_Keys[j];
    const ColorRGBAf keep = a;
    a.r = b.r;
    a.g = b.g;
    a.b = b.b;
    b.r = keep.r;
    b.g = keep.g;
    b.b = keep.b;
    const uint16_t time = m_ColorTimes[i];
    m_ColorTimes[i] = m_ColorTimes[j];
    m_ColorTimes[j] = time;
}

void Gradient::SwapAlphaKeys(int i, int j)
{
    const float alpha = m_Keys[i].a;
    m_Keys[i].a = m_Keys[j].a;
    m_Keys[j].a = alpha;
    const uint16_t time = m_AlphaTimes[i];
    m_AlphaTimes[i] = m_AlphaTimes[j];
    m_AlphaTimes[j] = time;
}

void Gradient::ValidateColorKeys()
{
    if (m_NumColorKeys >= 2)
        return;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
    m_NumColorKeys = 2;
}

void Gradient::ValidateAlphaKeys()
{
    if (m_NumAlphaKeys >= 2)
        return;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
    m_NumAlphaKeys = 2;
}

void Gradient::ClampKeyCountsAfterRead()
{
    // Stored counts are not trusted: the arrays hold eight keys.
    if (m_NumColorKeys > kMaxNumKeys)
        m_NumColorKeys = kMaxNumKeys;
    if (m_NumAlphaKeys > kMaxNumKeys)
        m_NumAlphaKeys = kMaxNumKeys;
}

bool Gradient::operator==(const Gradient& other) const
{
    if (m_Mode != other.m_Mode || m_NumColorKeys != other.m_NumColorKeys || m_NumAlphaKeys != other.m_NumAlphaKeys)
        return false;
    const int colorCount = ClampedCount(m_NumColorKeys);
    const int alphaCount = ClampedCount(m_NumAlphaKeys);
    if (memcmp(m_ColorTimes, other.m_ColorTimes, colorCount * sizeof(uint16_t)) != 0)
        return false;
    if (memcmp(m_AlphaTimes, other.m_AlphaTimes, alphaCount * sizeof(uint16_t)) != 0)
        return false;
    const int keyCount = colorCount > alphaCount ? colorCount : alphaCount;
    return memcmp(m_Keys, other.m_Keys, keyCount * sizeof(ColorRGBAf)) == 0;
}

ColorRGBA32 Gradient::Evaluate(float t) const
{
    return m_Mode == kGradientModeBlend ? Evaluate<kGradientModeBlend>(t) : Evaluate<kGradientModeFixed>(t);
}

template<GradientMode mode>
ColorRGBA32 Gradient::Evaluate(float t) const
{
    return FirstPixel(Evaluate<mode>(math::float4(t)));
}

template<GradientMode mode>
math::pix4 Gradient::Evaluate(const math::float4& t) const
{
    return PackColors(EvaluateLanes<mode>(*this, t.p));
}

ColorRGBAf Gradient::EvaluateHDR(float t) const
{
    const math::floatNx4 c = m_Mode == kGradientModeBlend ? EvaluateHDR<kGradientModeBlend>(math::float4(t)) : EvaluateHDR<kGradientModeFixed>(math::float4(t));
    return ColorRGBAf(_mm_cvtss_f32(c.x.p), _mm_cvtss_f32(c.y.p), _mm_cvtss_f32(c.z.p), _mm_cvtss_f32(c.w.p));
}

template<GradientMode mode>
math::floatNx4 Gradient::EvaluateHDR(const math::float4& t) const
{
    return EvaluateLanes<mode>(*this, t.p);
}

template ColorRGBA32 Gradient::Evaluate<kGradientModeBlend>(float t) const;
template ColorRGBA32 Gradient::Evaluate<kGradientModeFixed>(float t) const;
template math::pix4 Gradient::Evaluate<kGradientModeBlend>(const math::float4& t) const;
template math::pix4 Gradient::Evaluate<kGradientModeFixed>(const math::float4& t) const;
template math::floatNx4 Gradient::EvaluateHDR<kGradientModeBlend>(const math::float4& t) const;
template math::floatNx4 Gradient::EvaluateHDR<kGradientModeFixed>(const math::float4& t) const;

void Gradient::InitializeOptimized(OptimizedGradient& out) const
{
    float times[OptimizedGradient::kMaxKeyCount];
    int count = 0;
    for (int i = 0; i < ClampedCount(m_NumColorKeys); ++i)
        times[count++] = m_ColorTimes[i] * kInverseTimeScale;
    for (int i = 0; i < ClampedCount(m_NumAlphaKeys); ++i)
        times[count++] = m_AlphaTimes[i] / kTimeScale;

    // Exact duplicates go: the last entry moves into the slot, which is then
    // looked at again. The order is restored by the sort below.
    for (int i = 0; i < count; ++i)
    {
        for (int k = i + 1; k < count;)
        {
            if (times[k] == times[i])
                times[k] = times[--count];
            else
                ++k;
        }
    }

    bool appendEnd = true;
    if (m_Mode == kGradientModeFixed)
    {
        if (count == 0)
        {
            times[count++] = 1.0f;
            appendEnd = false;
        }
        else
        {
            // One 16-bit step earlier: the packed colour of entry j holds
            // up to the time before key j.
            for (int i = 0; i < count; ++i)
                times[i] -= kInverseTimeScale;
        }
    }

    if (appendEnd)
    {
        if (count > 1)
            GnomeSort(count, [&times](int a, int b) { return times[a] < times[b]; }, [&times](int a, int b) { const float s = times[a]; times[a] = times[b]; times[b] = s; });
        if (count == OptimizedGradient::kMaxKeyCount)
            times[count - 1] = 1.0f;
        else
            times[count++] = 1.0f;
    }

    out.keyCount = count;
    for (int i = 0; i < OptimizedGradient::kMaxKeyCount; ++i)
        out.times[i] = i < count ? times[i] : 1.0f;

    const bool blend = m_Mode == kGradientModeBlend;
    for (int i = 0; i < OptimizedGradient::kMaxKeyCount; i += 4)
    {
        const math::float4 t(_mm_loadu_ps(out.times + i));
        const math::pix4 pixels = blend ? Evaluate<kGradientModeBlend>(t) : Evaluate<kGradientModeFixed>(t);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.packedColors + i), pixels.p);
    }

    for (int i = 0; i < OptimizedGradient::kMaxKeyCount; ++i)
        out.inverseLengths[i] = 0.0f;
    for (int i = 1; i < count; ++i)
    {
        const float d = out.times[i] - out.times[i - 1];
        out.inverseLengths[i] = RefinedReciprocal(d > 0.000001f ? d : 0.000001f);
    }
}

template<>
math::pix4 OptimizedGradient::Evaluate<kGradientModeBlend>(const math::float4& time) const
{
    const __m128 t = time.p;
    __m128i result = _mm_set1_epi32(-1);
    __m128i open = _mm_set1_epi32(-1);

    int j = 1;
    while (j < keyCount && _mm_movemask_ps(_mm_cmplt_ps(Broadcast(times[j]), t)) == 0xF)
        ++j;

    const __m128i zero = _mm_setzero_si128();
    for (; j < keyCount && _mm_movemask_epi8(open) != 0; ++j)
    {
        // The fraction as a byte weight. Lanes that are final here have it in
        // [0, 255]; the clamp only keeps the others from overflowing.
        const __m128 along = _mm_min_ps(Broadcast(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_sub_ps(t, Broadcast(times[j - 1]))));
        __m128 weight = _mm_mul_ps(_mm_mul_ps(along, Broadcast(inverseLengths[j])), Broadcast(255.0f));
        weight = _mm_min_ps(_mm_max_ps(weight, _mm_setzero_ps()), Broadcast(255.0f));
        const __m128i f = _mm_cvttps_epi32(weight);
        // f of each pixel in all four of its 16-bit channel lanes.
        const __m128i f16 = _mm_packs_epi32(f, f);                        // f0 f1 f2 f3 f0 f1 f2 f3
        const __m128i fLow = _mm_unpacklo_epi16(f16, f16);                // f0 f0 f1 f1 f2 f2 f3 f3
        const __m128i fPixels01 = _mm_unpacklo_epi32(fLow, fLow);         // f0 x4, f1 x4
        const __m128i fPixels23 = _mm_unpackhi_epi32(fLow, fLow);         // f2 x4, f3 x4

        const __m128i c0 = _mm_set1_epi32(static_cast<int>(packedColors[j - 1]));
        const __m128i c1 = _mm_set1_epi32(static_cast<int>(packedColors[j]));
        const __m128i c0Wide = _mm_unpacklo_epi8(c0, zero);  // the four channels, twice
        const __m128i c1Wide = _mm_unpacklo_epi8(c1, zero);
        const __m128i delta = _mm_sub_epi16(c1Wide, c0Wide);

        // c0 + ((f * (c1 - c0) + 128) >> 8) with wrapping 16-bit lanes and an
        // arithmetic shift; the low byte is the exact result.
        const __m128i round = _mm_set1_epi16(128);
        const __m128i low = _mm_add_epi16(c0Wide, _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(fPixels01, delta), round), 8));
        const __m128i high = _mm_add_epi16(c0Wide, _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(fPixels23, delta), round), 8));
        const __m128i byteMask = _mm_set1_epi16(0xFF);
        const __m128i value = _mm_packus_epi16(_mm_and_si128(low, byteMask), _mm_and_si128(high, byteMask));

        result = _mm_or_si128(_mm_andnot_si128(open, result), _mm_and_si128(open, value));
        open = _mm_andnot_si128(_mm_castps_si128(_mm_cmplt_ps(t, Broadcast(times[j]))), open);
    }
    return math::pix4(result);
}

template<>
math::pix4 OptimizedGradient::Evaluate<kGradientModeFixed>(const math::float4& time) const
{
    const __m128 t = time.p;
    __m128i result = _mm_set1_epi32(-1);
    __m128i open = _mm_set1_epi32(-1);

    int j = 0;
    while (j < keyCount && _mm_movemask_ps(_mm_cmplt_ps(Broadcast(times[j]), t)) == 0xF)
        ++j;

    for (; j < keyCount && _mm_movemask_epi8(open) != 0; ++j)
    {
        const __m128i color = _mm_set1_epi32(static_cast<int>(packedColors[j]));
        result = _mm_or_si128(_mm_andnot_si128(open, result), _mm_and_si128(open, color));
        open = _mm_andnot_si128(_mm_castps_si128(_mm_cmplt_ps(t, Broadcast(times[j]))), open);
    }
    return math::pix4(result);
}

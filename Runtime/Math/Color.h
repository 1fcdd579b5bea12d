#pragma once
// The two colour value types: ColorRGBAf (four floats, unclamped, HDR values
// above 1 are ordinary) for lighting, materials and gradients, and
// ColorRGBA32 (four bytes) for vertex colours, particles and packed results.

#include "Runtime/Math/FloatConversion.h"

#include <stdint.h>

// The meta flag a colour sets on its own node before its fields; the text
// readers and the type tree expect it, the streamed forms ignore it.
const int kColorTransferMetaFlag = 0x200000;

class ColorRGBAf
{
public:
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }

    ColorRGBAf& operator+=(const ColorRGBAf& c) { r += c.r; g += c.g; b += c.b; a += c.a; return *this; }
    ColorRGBAf& operator-=(const ColorRGBAf& c) { r -= c.r; g -= c.g; b -= c.b; a -= c.a; return *this; }
    ColorRGBAf& operator*=(const ColorRGBAf& c) { r *= c.r; g *= c.g; b *= c.b; a *= c.a; return *this; }
    ColorRGBAf& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
    ColorRGBAf& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }

    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }

    static const char* GetTypeString() { return "ColorRGBA"; }

    // Transfer functions used here: Transfer(value, name) and
    // AddMetaFlag(flags) for the colour's own node.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kColorTransferMetaFlag);
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

inline ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
inline ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
inline ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
inline ColorRGBAf operator*(const ColorRGBAf& c, float s) { return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s); }
inline ColorRGBAf operator*(float s, const ColorRGBAf& c) { return c * s; }
inline ColorRGBAf operator/(const ColorRGBAf& c, float s) { return ColorRGBAf(c.r / s, c.g / s, c.b / s, c.a / s); }

// t is not clamped; alpha is interpolated too.
inline ColorRGBAf Lerp(const ColorRGBAf& x, const ColorRGBAf& y, float t)
{
    const float s = 1.0f - t;
    return ColorRGBAf(s * x.r + t * y.r, s * x.g + t * y.g, s * x.b + t * y.b, s * x.a + t * y.a);
}

// Channels compared in the order r, g, b, a; a NaN difference fails.
inline bool CompareApproximately(const ColorRGBAf& x, const ColorRGBAf& y, float epsilon)
{
    return Abs(x.r - y.r) <= epsilon && Abs(x.g - y.g) <= epsilon && Abs(x.b - y.b) <= epsilon && Abs(x.a - y.a) <= epsilon;
}

// Below 0 gives 0, above 1 gives 255, otherwise value * 255 + 0.5 truncated.
// NaN fails both comparisons and truncates to 0.
inline uint8_t ColorChannelToByte(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return 255;
    const float scaled = value * 255.0f + 0.5f;
    return scaled >= 1.0f ? static_cast<uint8_t>(scaled) : 0;
}

class ColorRGBA32
{
public:
    uint8_t r, g, b, a;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    explicit ColorRGBA32(const ColorRGBAf& c) { Set(c); }

    // The little-endian word r + g * 2^8 + b * 2^16 + a * 2^24.
    static constexpr ColorRGBA32 FromUInt32(uint32_t word)
    {
        return ColorRGBA32(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
    }
    constexpr uint32_t GetUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }

    void Set(const ColorRGBAf& c)
    {
        r = ColorChannelToByte(c.r);
        g = ColorChannelToByte(c.g);
        b = ColorChannelToByte(c.b);
        a = ColorChannelToByte(c.a);
    }

    uint8_t* GetPtr() { return &r; }
    const uint8_t* GetPtr() const { return &r; }

    // Each channel divided by 255.
    ColorRGBAf ToColorRGBAf() const
    {
        return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }

    bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBA32& c) const { return GetUInt32() != c.GetUInt32(); }

    static const char* GetTypeString() { return "ColorRGBA"; }

    // One field: the packed word. A reader that byte-reverses the word for
    // data of the other byte order reverses it back, so the four channel
    // bytes keep their stored order.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba");
        if (transfer.IsReading() && transfer.ConvertEndianess())
            rgba = (rgba >> 24) | ((rgba >> 8) & 0xFF00u) | ((rgba << 8) & 0xFF0000u) | (rgba << 24);
        *this = FromUInt32(rgba);
    }
};

// Per channel, saturating at 255.
inline ColorRGBA32 operator+(const ColorRGBA32& x, const ColorRGBA32& y)
{
    const auto add = [](int p, int q) { const int s = p + q; return uint8_t(s > 255 ? 255 : s); };
    return ColorRGBA32(add(x.r, y.r), add(x.g, y.g), add(x.b, y.b), add(x.a, y.a));
}

// Per channel (x * (y + 1)) >> 8: exact against 0 and 255, otherwise within 1
// of x * y / 255. A particle colour times a gradient colour passes the
// gradient colour as y.
inline ColorRGBA32 operator*(const ColorRGBA32& x, const ColorRGBA32& y)
{
    const auto mul = [](int p, int q) { return uint8_t((p * (q + 1)) >> 8); };
    return ColorRGBA32(mul(x.r, y.r), mul(x.g, y.g), mul(x.b, y.b), mul(x.a, y.a));
}

// Per channel (c * s) >> 8, so 256 keeps the colour; s from 0 to 256.
inline ColorRGBA32 operator*(const ColorRGBA32& c, int s)
{
    const auto mul = [s](int p) { return uint8_t((p * s) >> 8); };
    return ColorRGBA32(mul(c.r), mul(c.g), mul(c.b), mul(c.a));
}

// Per channel floor(x + (y - x) * t / 256) for a weight t from 0 to 256;
// 255 stops one step short of y.
inline ColorRGBA32 Lerp(const ColorRGBA32& x, const ColorRGBA32& y, int t)
{
    const auto lerp = [t](int p, int q) { return uint8_t((p * 256 + (q - p) * t) >> 8); };
    return ColorRGBA32(lerp(x.r, y.r), lerp(x.g, y.g), lerp(x.b, y.b), lerp(x.a, y.a));
}

// What CHECK_CLOSE means for colours: every channel within the tolerance.
inline bool AreClose(const ColorRGBA32& expected, const ColorRGBA32& actual, int tolerance)
{
    const auto close = [tolerance](int e, int v) { return v >= e - tolerance && v <= e + tolerance; };
    return close(expected.r, actual.r) && close(expected.g, actual.g) && close(expected.b, actual.b) && close(expected.a, actual.a);
}

inline bool AreClose(const ColorRGBAf& expected, const ColorRGBAf& actual, float tolerance)
{
    const auto close = [tolerance](float e, float v) { return v >= e - tolerance && v <= e + tolerance; };
    return close(expected.r, actual.r) && close(expected.g, actual.g) && close(expected.b, actual.b) && close(expected.a, actual.a);
}

#pragma once
// Scalar float helpers shared by the math types: classification, stepping,
// wrapping, byte and half-float conversion.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

const float kPI = 3.14159265358979323846f;

inline uint32_t FloatAsBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline float BitsAsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A NaN is the only value unordered with itself.
inline bool IsNAN(float value)
{
    return value != value;
}

inline bool IsFinite(float value)
{
    return (FloatAsBits(value) & 0x7F800000u) != 0x7F800000u;
}

inline bool IsHalfNaN(uint16_t half)
{
    return (half & 0x7C00u) == 0x7C00u && (half & 0x03FFu) != 0;
}

// Negates only values below zero, so -0 and NaN come back as they were.
inline float Abs(float value)
{
    return value < 0.0f ? -value : value;
}

// Two's complement: the most negative int maps to itself.
inline int Abs(int value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int>(value < 0 ? 0u - bits : bits);
}

inline float Floorf(float value) { return std::floor(value); }
inline float Ceilf(float value) { return std::ceil(value); }
inline float Log2(float value) { return std::log2(value); }
inline float Sin(float value) { return std::sin(value); }
inline float Cos(float value) { return std::cos(value); }

inline float Deg2Rad(float degrees) { return degrees * (kPI / 180.0f); }
inline float Rad2Deg(float radians) { return radians * (180.0f / kPI); }

inline bool CompareApproximately(float a, float b, float epsilon = 0.000001f)
{
    return Abs(a - b) <= epsilon;
}

// 1 above zero, -1 below, 0 for both zeros (and NaN).
inline int SignOrZero(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

inline float FloatMax3(float a, float b, float c)
{
    const float ab = a > b ? a : b;
    return ab > c ? ab : c;
}

// Wraps t into the range from 0 towards length; a negative length wraps into
// (length, 0].
inline float Repeat(float t, float length)
{
    return t - Floorf(t / length) * length;
}

// The signed shortest turn from current to target, in (-pi, pi].
inline float DeltaAngleRad(float current, float target)
{
    float delta = Repeat(target - current, 2.0f * kPI);
    if (delta > kPI)
        delta -= 2.0f * kPI;
    return delta;
}

// The neighbouring float of from in the direction of to.
float NextToward(float from, float to);

// Round half up for x >= 0 below 2^31: the integer part of x + 0.5.
inline int RoundfToIntPos(float x)
{
    return static_cast<int>(x + 0.5f);
}

// [0, 1] to 0..255 and [-1, 1] to -127..127, rounding halves up.
// NaN gives 0.
inline uint8_t NormalizedFloatToByte(float value)
{
    if (IsNAN(value))
        return 0;
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

inline int8_t NormalizedFloatToSignedByte(float value)
{
    if (IsNAN(value))
        return 0;
    const float clamped = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<int8_t>(std::floor(clamped * 127.0f + 0.5f));
}

// Table-driven float to IEEE binary16 conversion: one lookup by the float's
// exponent byte gives the half exponent bits and the mantissa shift. Results
// round half away from zero on the magnitude.
class FloatToHalfConverter
{
public:
    struct ExponentEntry
    {
        uint16_t base;  // half bits of the exponent, at twice the final scale (one rounding bit)
        uint8_t shift;  // right shift of the 23-bit float mantissa at that scale
    };

    static void InitializePrecomputeTables();

    static uint16_t ConvertBits(uint32_t floatBits)
    {
        const uint32_t index = (floatBits >> 23) & 0xFF;
        const uint32_t mantissa = floatBits & 0x7FFFFF;
        const uint32_t sign = (floatBits >> 16) & 0x8000;
        const ExponentEntry entry = m_ExponentTable[index];
        const uint32_t bits = ((mantissa >> entry.shift) | entry.base) & 0xFFFF;
        if (index == 0xFF && mantissa != 0)
        {
            // Forcing a mantissa bit keeps a NaN from turning into infinity.
            return static_cast<uint16_t>(sign | ((bits | 0x200) >> 1));
        }
        return static_cast<uint16_t>(sign | ((bits + 1) >> 1));
    }

    static void Convert(const float& in, uint16_t& out)
    {
        out = ConvertBits(FloatAsBits(in));
    }

    static void Convert(const float* in, uint16_t* out, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = ConvertBits(FloatAsBits(in[i]));
    }

    static ExponentEntry m_ExponentTable[256];
};

// Start-up callback that fills the converter's table.
void InitializeHalfConversionTables(void* userData);

// Floating-point exceptions stay masked as the C runtime sets them.
void InitFloatExceptions();

// Exact binary16 to float.
inline float HalfToFloat(uint16_t half)
{
    uint32_t magnitude = half & 0x7FFFu;
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    if (magnitude == 0)
        return BitsAsFloat(sign);

    magnitude <<= 13;
    const uint32_t exponent = magnitude & 0x0F800000u;
    if (exponent == 0)
    {
        // A half denormal: build it as 2^-14 * (1 + m) and take 2^-14 away.
        const float value = BitsAsFloat(magnitude + 0x38800000u) - 0.000061035156f;
        return BitsAsFloat(FloatAsBits(value) | sign);
    }
    if (exponent == 0x0F800000u)
        return BitsAsFloat((magnitude + 0x70000000u) | sign);
    return BitsAsFloat((magnitude + 0x38000000u) | sign);
}

inline void HalfToFloat(uint16_t half, float& out)
{
    out = HalfToFloat(half);
}

inline void HalfToFloat(const uint16_t* in, float* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = HalfToFloat(in[i]);
}

// Halves of b / 255 and of s * (1 / 127), indexed by the byte's bits.
extern const uint16_t g_ByteToNormalizedHalf[256];
extern const uint16_t g_SignedByteToNormalizedHalf[256];

namespace math
{
    inline int sign(int value)
    {
        return (value > 0) - (value < 0);
    }

    // 0 for both zeros and for NaN.
    inline float sign(float value)
    {
        return static_cast<float>((value > 0.0f) - (value < 0.0f));
    }
}

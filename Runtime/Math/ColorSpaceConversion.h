#pragma once
// The sRGB transfer functions between gamma and linear space, in scalar and
// four-lane form, and the colour of a colour temperature.
//
// Values above 1 (HDR) leave the piecewise curve for a pure power, and 1 maps
// to exactly 1 both ways.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Simd/vec-types.h"

#include <math.h>

// The project colour space; uninitialised before the player settings exist.
enum ColorSpace
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1
};

// The colour space of the loaded player settings (defined with them);
// kUninitializedColorSpace before they exist.
ColorSpace GetActiveColorSpace();

// Negative values pass through the linear segment; NaN stays NaN.
inline float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return powf((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return powf(value, 2.2f);
}

// Zero and below give 0; NaN stays NaN.
inline float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * powf(value, 0.41666669f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return powf(value, 0.45454547f);
}

// r, g and b converted; alpha is copied.
inline ColorRGBAf GammaToLinearSpace(const ColorRGBAf& c)
{
    return ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

inline ColorRGBAf LinearToGammaSpace(const ColorRGBAf& c)
{
    return ColorRGBAf(LinearToGammaSpace(c.r), LinearToGammaSpace(c.g), LinearToGammaSpace(c.b), c.a);
}

// Four lanes without branches: both branches are computed and blended with
// masks of 0 or 1. Lanes x, y and z are converted, w is passed through. They
// agree with the scalar forms within 0.000001 on [0, 1] (and [1, 5] for
// gamma to linear); 0 and 1 come out exact.
math::float4 GammaToLinearSpace(const math::float4& value);
// For values in [0, 1]; no HDR branch.
math::float4 LinearToGammaSpace01(const math::float4& value);

// The linear colour of a black body at the temperature, clamped to 1000 to
// 40000 kelvin; alpha is 1.
ColorRGBAf CorrelatedColorTemperatureToRGB(float kelvin);

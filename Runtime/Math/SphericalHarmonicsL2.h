#pragma once
// Order-2 (nine-coefficient) spherical harmonics of the three colour
// channels: ambient light, light probes and probe proxy volumes.
//
// Coefficient k of channel c (0 red, 1 green, 2 blue) is at c * 9 + k, in the
// real basis order 1; y, z, x; xy, yz, 3z^2 - 1, xz, x^2 - y^2. Stored
// normalised: each coefficient already carries kNormalizationConstants[k]
// (basis normalisation times the cosine-lobe factor over pi), so irradiance
// in a direction is a plain polynomial of its components.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <stddef.h>
#include <stdio.h>

// The seven shader constants, in the order of their built-in vector
// properties: ozmar_SHAr, ozmar_SHAg, ozmar_SHAb, ozmar_SHBr, ozmar_SHBg,
// ozmar_SHBb, ozmar_SHC.
const int kSHConstantCount = 7;
extern const char* const kSHConstantPropertyNames[kSHConstantCount];
extern const char* const kProbesOcclusionPropertyName;

class SphericalHarmonicsL2
{
public:
    enum { kCoefficientCount = 9, kChannelCount = 3, kFloatCount = 27 };

    float sh[kFloatCount];

    void SetZero();

    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    // this += other * weight.
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);

    // Adds r, g and b to coefficient 0 of each channel, with no factor.
    void AddAmbientLight(const ColorRGBAf& color);
    // A unit direction; lanes x, y and z of the colour are used. Scaled by
    // 16 pi / 17, so that the band-limited shading in the light's own
    // direction gives back the light's colour.
    void AddDirectionalLight(const math::float3& direction, const math::float4& color);

    // The seven shader constants of a normalised set.
    static void GetShaderConstantsFromNormalizedSH(const SphericalHarmonicsL2& sh, Vector4f* outConstants7);
    static void GetShaderConstantsFromNormalizedSH(const SphericalHarmonicsL2& sh, math::float4* outConstants7);

    // One colour per direction, alpha 1; directions are not normalised.
    void Evaluate(const Vector3f* directions, int count, ColorRGBAf* out) const;

    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }

    // 27 floats "sh[ 0]" to "sh[26]".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        char name[8];
        for (int i = 0; i < kFloatCount; ++i)
        {
            snprintf(name, sizeof(name), "sh[%2d]", i);
            transfer.Transfer(sh[i], name);
        }
    }

    static const float kNormalizationConstants[kCoefficientCount];
    // The constants of an all-zero set: zero but for the w of ozmar_SHC.
    static const Vector4f s_BlackCoeffs[kSHConstantCount];
};

// Uploads of arrays of sets for instanced drawing, into the vector array
// properties of a shader property sheet. Templates over the sheet, which
// provides:
//   typename Sheet::PropertyName, constructible from a text and comparable;
//   int GetVectorsBegin() const, int GetVectorsEnd() const: the contiguous
//     index range of the vector properties;
//   PropertyName GetName(int index) const;
//   int GetArraySize(int index) const: the element count;
//   Vector4f* GetVectorValues(int index): element 0 of the property's values;
//   int PreallocateArrayUninitialized(const PropertyName&, Sheet::PropertyType,
//     int count): the index of the property, added when missing (-1 for 0).

namespace sh_upload_detail
{
    const int kMaxArraySize = 1023;

    void LogClampedCount(const char* file, int line);
    void LogDestStartOutOfRange(const char* file, int line);
}

// Missing arrays are created with count elements (at most 1023); the sizes of
// the seven arrays bound the writes. destStart at or past the end of any of
// them, or negative, writes nothing.
template<class Sheet>
void ConvertAndCopySHCoefficientArraysToPropertySheet(Sheet& sheet, const SphericalHarmonicsL2* sh, size_t count, int destStart)
{
    typedef typename Sheet::PropertyName PropertyName;
    const PropertyName names[kSHConstantCount] =
    {
        PropertyName(kSHConstantPropertyNames[0]), PropertyName(kSHConstantPropertyNames[1]), PropertyName(kSHConstantPropertyNames[2]),
        PropertyName(kSHConstantPropertyNames[3]), PropertyName(kSHConstantPropertyNames[4]), PropertyName(kSHConstantPropertyNames[5]),
        PropertyName(kSHConstantPropertyNames[6])
    };

    // One pass over the vector properties finds all seven.
    int indices[kSHConstantCount] = { -1, -1, -1, -1, -1, -1, -1 };
    for (int index = sheet.GetVectorsBegin(); index < sheet.GetVectorsEnd(); ++index)
    {
        const PropertyName name = sheet.GetName(index);
        for (int i = 0; i < kSHConstantCount; ++i)
        {
            if (indices[i] < 0 && name == names[i])
                indices[i] = index;
        }
    }

    bool clamped = false;
    for (int i = 0; i < kSHConstantCount; ++i)
    {
        if (indices[i] >= 0)
            continue;
        if (!clamped && count > static_cast<size_t>(sh_upload_detail::kMaxArraySize))
        {
            sh_upload_detail::LogClampedCount(__FILE__, __LINE__);
            count = sh_upload_detail::kMaxArraySize;
        }
        clamped = true;
        indices[i] = sheet.PreallocateArrayUninitialized(names[i], Sheet::kVectorProperty, static_cast<int>(count));
    }

    Vector4f* values[kSHConstantCount];
    int sizes[kSHConstantCount];
    for (int i = 0; i < kSHConstantCount; ++i)
    {
        sizes[i] = indices[i] >= 0 ? sheet.GetArraySize(indices[i]) : 0;
        values[i] = indices[i] >= 0 ? sheet.GetVectorValues(indices[i]) : nullptr;
        if (destStart < 0 || destStart >= sizes[i])
        {
            sh_upload_detail::LogDestStartOutOfRange(__FILE__, __LINE__);
            return;
        }
    }

    for (size_t i = 0; i < count; ++i)
    {
        const size_t element = static_cast<size_t>(destStart) + i;
        Vector4f constants[kSHConstantCount];
        SphericalHarmonicsL2::GetShaderConstantsFromNormalizedSH(sh[i], constants);
        bool anyWritten = false;
        for (int k = 0; k < kSHConstantCount; ++k)
        {
            if (element < static_cast<size_t>(sizes[k]))
            {
                values[k][element] = constants[k];
                anyWritten = true;
            }
        }
        if (!anyWritten)
            break;
    }
}

// The same for the single array ozmar_ProbesOcclusion.
template<class Sheet>
void CopyProbeOcclusionArrayToPropertySheet(Sheet& sheet, const Vector4f* occlusion, size_t count, int destStart)
{
    typedef typename Sheet::PropertyName PropertyName;
    const PropertyName name(kProbesOcclusionPropertyName);

    int index = -1;
    for (int i = sheet.GetVectorsBegin(); i < sheet.GetVectorsEnd() && index < 0; ++i)
    {
        if (sheet.GetName(i) == name)
            index = i;
    }
    if (index < 0)
    {
        if (count > static_cast<size_t>(sh_upload_detail::kMaxArraySize))
        {
            sh_upload_detail::LogClampedCount(__FILE__, __LINE__);
            count = sh_upload_detail::kMaxArraySize;
        }
        index = sheet.PreallocateArrayUninitialized(name, Sheet::kVectorProperty, static_cast<int>(count));
    }

    const int size = index >= 0 ? sheet.GetArraySize(index) : 0;
    if (destStart < 0 || destStart >= size)
    {
        sh_upload_detail::LogDestStartOutOfRange(__FILE__, __LINE__);
        return;
    }
    Vector4f* values = sheet.GetVectorValues(index);
    for (size_t j = 0; j < count && static_cast<size_t>(destStart) + j < static_cast<size_t>(size); ++j)
        values[destStart + j] = occlusion[j];
}

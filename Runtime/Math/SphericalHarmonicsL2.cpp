#include "Runtime/Math/SphericalHarmonicsL2.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Simd/vec-math.h"

#include <string.h>

const char* const kSHConstantPropertyNames[kSHConstantCount] =
{
    "ozmar_SHAr", "ozmar_SHAg", "ozmar_SHAb", "ozmar_SHBr", "ozmar_SHBg", "ozmar_SHBb", "ozmar_SHC"
};
const char* const kProbesOcclusionPropertyName = "ozmar_ProbesOcclusion";

const float SphericalHarmonicsL2::kNormalizationConstants[kCoefficientCount] =
{
    0.28209478f, -0.32573497f, 0.32573497f, -0.32573497f, 0.27313709f, -0.27313709f, 0.078847893f, -0.27313709f, 0.13656855f
};

const Vector4f SphericalHarmonicsL2::s_BlackCoeffs[kSHConstantCount] =
{
    Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f),
    Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f),
    Vector4f(0.0f, 0.0f, 0.0f, 1.0f)
};

void SphericalHarmonicsL2::SetZero()
{
    memset(sh, 0, sizeof(sh));
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AddAmbientLight(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[kCoefficientCount] += color.g;
    sh[2 * kCoefficientCount] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const math::float3& direction, const math::float4& color)
{
    // The projection of a directional light, scaled by 16 pi / 17 so that
    // the band-limited reconstruction in its own direction gives its colour.
    const float kDirectionalScale = 2.956793f;
    static const float kBasisConstants[kCoefficientCount] =
    {
        0.28209481f, 0.48860252f, 0.48860252f, 0.48860252f, 1.0925485f, 1.0925485f, 0.94617468f, 1.0925485f, 0.54627424f
    };

    const float x = math::extract(direction, 0), y = math::extract(direction, 1), z = math::extract(direction, 2);
    const float basis[kCoefficientCount] =
    {
        1.0f, -y, z, -x, x * y, -y * z, z * z - 0.33333334f, -x * z, x * x - y * y
    };
    const float channels[kChannelCount] =
    {
        math::extract(color, 0) * kDirectionalScale, math::extract(color, 1) * kDirectionalScale, math::extract(color, 2) * kDirectionalScale
    };
    for (int c = 0; c < kChannelCount; ++c)
    {
        for (int k = 0; k < kCoefficientCount; ++k)
            sh[c * kCoefficientCount + k] += channels[c] * basis[k] * kBasisConstants[k] * kNormalizationConstants[k];
    }
}

void SphericalHarmonicsL2::GetShaderConstantsFromNormalizedSH(const SphericalHarmonicsL2& in, Vector4f* out)
{
    for (int c = 0; c < kChannelCount; ++c)
    {
        const float* s = in.sh + c * kCoefficientCount;
        out[c] = Vector4f(s[3], s[1], s[2], s[0] - s[6]);
        out[3 + c] = Vector4f(s[4], s[5], 3.0f * s[6], s[7]);
    }
    out[6] = Vector4f(in.sh[8], in.sh[kCoefficientCount + 8], in.sh[2 * kCoefficientCount + 8], 1.0f);
}

void SphericalHarmonicsL2::GetShaderConstantsFromNormalizedSH(const SphericalHarmonicsL2& in, math::float4* out)
{
    Vector4f constants[kSHConstantCount];
    GetShaderConstantsFromNormalizedSH(in, constants);
    for (int i = 0; i < kSHConstantCount; ++i)
        out[i] = math::float4(constants[i].x, constants[i].y, constants[i].z, constants[i].w);
}

void SphericalHarmonicsL2::Evaluate(const Vector3f* directions, int count, ColorRGBAf* out) const
{
    if (count <= 0)
        return;
    Vector4f constants[kSHConstantCount];
    GetShaderConstantsFromNormalizedSH(*this, constants);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& n = directions[i];
        const Vector4f linear(n.x, n.y, n.z, 1.0f);
        const Vector4f quadratic(n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x);
        const float last = n.x * n.x - n.y * n.y;
        float channels[kChannelCount];
        for (int c = 0; c < kChannelCount; ++c)
            channels[c] = Dot(constants[c], linear) + Dot(constants[3 + c], quadratic) + constants[6][c] * last;
        out[i] = ColorRGBAf(channels[0], channels[1], channels[2], 1.0f);
    }
}

namespace sh_upload_detail
{
    void LogClampedCount(const char* file, int line)
    {
        char message[64];
        snprintf(message, sizeof(message), "Clamp count to %d", kMaxArraySize);
        DebugStringToFile(static_cast<const char*>(message), file, line, -1, kScriptingWarning);
    }

    void LogDestStartOutOfRange(const char* file, int line)
    {
        DebugStringToFile("destStart is out of range. Ignoring.", file, line, -1, kScriptingWarning);
    }
}

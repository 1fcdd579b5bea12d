#pragma once
// Colour over normalised time: up to eight colour keys and eight alpha keys
// on [0, 1], blended linearly or held piecewise (fixed). Evaluated one time
// at a time, four times on SIMD lanes (per-particle colour), or through
// OptimizedGradient, a merged-key form with packed 8-bit colours that the
// particle colour jobs evaluate with integer arithmetic.
//
// A plain value: evaluation only reads and may run on job threads while no
// thread modifies the gradient; setters, reads and InitializeOptimized belong
// to the owner's thread.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Simd/vec-soa.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>
#include <type_traits>

enum GradientMode
{
    kGradientModeBlend = 0,
    kGradientModeFixed = 1
};

// Precomputed from a gradient by Gradient::InitializeOptimized.
struct OptimizedGradient
{
    enum { kMaxKeyCount = 16 };

    uint32_t packedColors[kMaxKeyCount];  // ColorRGBA32 words, the colour at each time
    float times[kMaxKeyCount];            // merged and sorted; 1 at keyCount - 1 and after it
    float inverseLengths[kMaxKeyCount];   // 0, then 1 / max(times[i] - times[i - 1], 0.000001)
    int keyCount;

    // For t in [0, 1]; the mode must match the gradient's. Lane j is the
    // ColorRGBA32 word of time j. Blend mode mixes the packed bytes in 16-bit
    // lanes.
    template<GradientMode mode>
    math::pix4 Evaluate(const math::float4& t) const;
};

// Transfer functions that read every key as its 32-bit colour whatever the
// stored version (the remote-settings reader) specialise this to true.
template<class TransferFunction>
struct GradientKeysReadAs32Bit : std::false_type
{
};

class Gradient
{
public:
    enum { kMaxNumKeys = 8 };

    struct ColorKey
    {
        ColorRGBAf color;  // r, g and b are used
        float time;

        ColorKey() = default;
        ColorKey(const ColorRGBAf& c, float t) : color(c), time(t) {}
    };

    struct AlphaKey
    {
        float alpha;
        float time;

        AlphaKey() = default;
        AlphaKey(float a, float t) : alpha(a), time(t) {}
    };

    // Two colour and two alpha keys, opaque white at times 0 and 1.
    Gradient();
    ~Gradient() {}

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }

    // The first eight keys, times clamped to [0, 1] and stored in 16 bits,
    // sorted by time (equal times keep their order); fewer than two keys
    // make a constant gradient of the first.
    void SetColorKeys(const ColorKey* keys, unsigned int count);
    void SetAlphaKeys(const AlphaKey* keys, unsigned int count);
    void SetKeys(const ColorKey* colorKeys, unsigned int colorCount, const AlphaKey* alphaKeys, unsigned int alphaCount);

    void SwapColorKeys(int i, int j);
    void SwapAlphaKeys(int i, int j);

    // A count of 0 or 1 becomes two keys of entry 0's value at times 0 and 1.
    void ValidateColorKeys();
    void ValidateAlphaKeys();

    // Compares the keys in use: times over each count and the key colours,
    // bytewise, over the larger count.
    bool operator==(const Gradient& other) const;
    bool operator!=(const Gradient& other) const { return !(*this == other); }

    // The gradient's own mode (any non-zero mode is fixed), clamped to bytes.
    ColorRGBA32 Evaluate(float t) const;
    template<GradientMode mode>
    ColorRGBA32 Evaluate(float t) const;
    template<GradientMode mode>
    math::pix4 Evaluate(const math::float4& t) const;

    // Unclamped. The four-lane form gives red, green, blue and alpha in x,
    // y, z and w.
    ColorRGBAf EvaluateHDR(float t) const;
    template<GradientMode mode>
    math::floatNx4 EvaluateHDR(const math::float4& t) const;

    void InitializeOptimized(OptimizedGradient& out) const;

    static const char* GetTypeString() { return "Gradient"; }
    static bool MightContainPPtr() { return false; }

    // Version 2 stores float keys; version 1 stored 32-bit keys; every member
    // is hidden in the editor. Transfer functions used here:
    // Transfer(value, name, metaFlags), SetVersion(int),
    // IsVersionSmallerOrEqual(int) (true only when reading older data),
    // IsReading() and Align().
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Entry i: colour key i in r, g, b and alpha key i in a; the two lists
    // share the array but are independent. Entries at or above a count are
    // carried along and serialized but never evaluated.
    ColorRGBAf m_Keys[kMaxNumKeys];
    uint16_t m_ColorTimes[kMaxNumKeys];  // 1/65535 units
    uint16_t m_AlphaTimes[kMaxNumKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
    int m_Mode;  // GradientMode

private:
    void ClampKeyCountsAfterRead();
};

template<class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);

    char keyName[] = "key0";
    if (GradientKeysReadAs32Bit<TransferFunction>::value || transfer.IsVersionSmallerOrEqual(1))
    {
        for (int i = 0; i < kMaxNumKeys; ++i)
        {
            keyName[3] = static_cast<char>('0' + i);
            ColorRGBA32 key(m_Keys[i]);
            transfer.Transfer(key, keyName, kHideInEditorMask);
            m_Keys[i] = key.ToColorRGBAf();
        }
    }
    else
    {
        for (int i = 0; i < kMaxNumKeys; ++i)
        {
            keyName[3] = static_cast<char>('0' + i);
            transfer.Transfer(m_Keys[i], keyName, kHideInEditorMask);
        }
    }

    char colorTimeName[] = "ctime0";
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        colorTimeName[5] = static_cast<char>('0' + i);
        transfer.Transfer(m_ColorTimes[i], colorTimeName, kHideInEditorMask);
    }
    char alphaTimeName[] = "atime0";
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        alphaTimeName[5] = static_cast<char>('0' + i);
        transfer.Transfer(m_AlphaTimes[i], alphaTimeName, kHideInEditorMask);
    }

    transfer.Transfer(m_Mode, "m_Mode", kHideInEditorMask);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kHideInEditorMask);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kHideInEditorMask);
    transfer.Align();

    if (transfer.IsReading())
    {
        ClampKeyCountsAfterRead();
        ValidateColorKeys();
        ValidateAlphaKeys();
    }
}

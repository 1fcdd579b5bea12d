#pragma once
// The serialized texture format numbers. Only the values code outside the
// texture subsystem uses so far are named; the numbers are fixed by the
// serialized data and never change.

enum TextureFormat
{
    kTexFormatNone = -1, // unset in a texture without image data
    kTexFormatARGB4444 = 2,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatDXT1 = 10,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatETC_RGB4 = 34,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA8 = 47,
};

// Formats stored as 4x4 pixel blocks.
inline bool IsCompressedBlockTextureFormat(TextureFormat format)
{
    // As a number: the ranges cover stored values this enum does not name.
    const int value = int(format);
    return (value >= 10 && value <= 12) || (value >= 24 && value <= 34) || (value >= 41 && value <= 53) || (value >= 64 && value <= 71);
}

// Every compressed format of this engine is stored in blocks.
inline bool IsAnyCompressedTextureFormat(TextureFormat format)
{
    return IsCompressedBlockTextureFormat(format);
}

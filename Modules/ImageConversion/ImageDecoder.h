#pragma once
// A decoder of one image file read through a caller's read function.

#include "Runtime/Graphics/TextureFormat.h"

#include <stddef.h>
#include <stdint.h>

// Reads up to `size` bytes into `buffer`; returns how many were read.
typedef size_t (*ImageReadFunction)(void* userData, void* buffer, size_t size);

class ImageDecoder
{
public:
    virtual ~ImageDecoder() {}

    // Starts decoding: reads the header, after which the size, the colour type
    // and the error flag are known.
    virtual void SetReadFunc(void* userData, ImageReadFunction readFunction) = 0;
    // Writes height rows of width pixels, `stride` bytes apart, in `format`
    // (8-bit RGBA or BGRA); false on a decode error.
    virtual bool DecodePixels(uint8_t* destination, size_t stride, TextureFormat format) = 0;

    unsigned GetWidth() const { return m_Width; }
    unsigned GetHeight() const { return m_Height; }
    int GetColorType() const { return m_ColorType; }
    bool HasError() const { return m_Error; }

protected:
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    int m_ColorType = -1;
    bool m_Error = false;
};

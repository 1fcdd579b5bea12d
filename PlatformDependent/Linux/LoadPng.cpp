#include "PlatformDependent/Linux/LoadPng.h"

#include "Modules/ImageConversion/PngDecoder.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

size_t ReadFromStdioFunc(void* userData, void* buffer, size_t size)
{
    return fread(buffer, 1, size, static_cast<FILE*>(userData));
}

bool LoadPng(FILE* file, unsigned char** pixels, char** mask, unsigned* width, unsigned* height, unsigned* stride, bool bgra)
{
    PngDecoder decoder;
    decoder.SetReadFunc(file, &ReadFromStdioFunc);
    if (decoder.HasError())
        return false;
    const unsigned w = decoder.GetWidth();
    const unsigned h = decoder.GetHeight();
    // The size comes from the file: bound it before allocating.
    if (w == 0 || h == 0 || w > kMaxPngIconSide || h > kMaxPngIconSide)
        return false;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t maskRowBytes = (static_cast<size_t>(w) + 7) / 8;
    unsigned char* rgba = static_cast<unsigned char*>(malloc(rowBytes * h));
    if (!rgba)
        return false;
    if (!decoder.DecodePixels(rgba, rowBytes, bgra ? kTexFormatBGRA32 : kTexFormatRGBA32))
    {
        free(rgba);
        return false;
    }
    char* bits = static_cast<char*>(calloc(maskRowBytes * h, 1));
    if (!bits)
    {
        free(rgba);
        return false;
    }
    const bool opaque = decoder.GetColorType() == 2; // RGB without alpha
    for (size_t y = 0; y < h; ++y)
    {
        char* maskRow = bits + y * maskRowBytes;
        if (opaque)
        {
            memset(maskRow, 0xFF, maskRowBytes);
            continue;
        }
        const unsigned char* row = rgba + y * rowBytes;
        for (size_t x = 0; x < w; ++x)
        {
            if (row[x * 4 + 3] != 0)
                maskRow[x / 8] = static_cast<char>(maskRow[x / 8] | (1 << (x % 8)));
        }
    }
    *pixels = rgba;
    *mask = bits;
    *width = w;
    *height = h;
    *stride = static_cast<unsigned>(rowBytes);
    return true;
}

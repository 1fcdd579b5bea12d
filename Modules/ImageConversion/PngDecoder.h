#pragma once
// PNG decoding over libpng: the header and 8-bit RGBA or BGRA rows.

#include "Modules/ImageConversion/ImageDecoder.h"

class PngDecoder : public ImageDecoder
{
public:
    PngDecoder();
    ~PngDecoder() override;

    void SetReadFunc(void* userData, ImageReadFunction readFunction) override;
    bool DecodePixels(uint8_t* destination, size_t stride, TextureFormat format) override;

    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

private:
    void* m_Png = nullptr; // png_structp
    void* m_Info = nullptr; // png_infop
    void* m_Source = nullptr; // the read function and its user data, for libpng
};

#include "Modules/ImageConversion/PngDecoder.h"

#include <png.h>

// libpng reports errors by longjmp; the functions with setjmp below hold no
// objects with destructors.
namespace
{
    struct ReadSource
    {
        void* userData;
        ImageReadFunction read;
    };

    void ReadThroughCallback(png_structp png, png_bytep buffer, png_size_t size)
    {
        const ReadSource* source = static_cast<const ReadSource*>(png_get_io_ptr(png));
        if (source->read(source->userData, buffer, size) != size)
            png_error(png, "truncated PNG data");
    }

    void IgnoreWarning(png_structp, png_const_charp) {}
    void StopOnError(png_structp png, png_const_charp)
    {
        png_longjmp(png, 1);
    }
}

PngDecoder::PngDecoder()
{
}

PngDecoder::~PngDecoder()
{
    png_structp png = static_cast<png_structp>(m_Png);
    png_infop info = static_cast<png_infop>(m_Info);
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    delete static_cast<ReadSource*>(m_Source);
}

void PngDecoder::SetReadFunc(void* userData, ImageReadFunction readFunction)
{
    m_Error = true;
    if (m_Png)
        return;
    ReadSource* source = new ReadSource { userData, readFunction };
    m_Source = source;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &StopOnError, &IgnoreWarning);
    if (!png)
        return;
    m_Png = png;
    png_infop info = png_create_info_struct(png);
    if (!info)
        return;
    m_Info = info;
    png_set_read_fn(png, source, &ReadThroughCallback);
    if (setjmp(png_jmpbuf(png)))
        return;
    png_read_info(png, info);
    m_Width = png_get_image_width(png, info);
    m_Height = png_get_image_height(png, info);
    m_ColorType = png_get_color_type(png, info);
    m_Error = false;
}

bool PngDecoder::DecodePixels(uint8_t* destination, size_t stride, TextureFormat format)
{
    if (m_Error || !m_Png || !m_Info)
        return false;
    png_structp png = static_cast<png_structp>(m_Png);
    png_infop info = static_cast<png_infop>(m_Info);
    if (setjmp(png_jmpbuf(png)))
    {
        m_Error = true;
        return false;
    }
    // Everything to 8-bit RGBA: palettes expanded, grey to colour, 16 bits cut,
    // opaque alpha added where the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (format == kTexFormatBGRA32)
        png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > stride)
    {
        m_Error = true;
        return false;
    }
    for (int pass = 0; pass < passes; ++pass)
    {
        for (unsigned row = 0; row < m_Height; ++row)
            png_read_row(png, destination + row * stride, nullptr);
    }
    return true;
}

#include "PlatformDependent/Linux/LoadPng.h"

#include "Runtime/Testing/Testing.h"

#include <png.h>
#include <zlib.h>

#include <stdlib.h>
#include <string.h>

#include <vector>

namespace
{
    std::vector<unsigned char> EncodePng(unsigned width, unsigned height, bool withAlpha, const std::vector<unsigned char>& pixels)
    {
        png_image image;
        memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<unsigned char> bytes(size);
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
        bytes.resize(size);
        return bytes;
    }

    void WriteBigEndian(unsigned char* at, uint32_t value)
    {
        at[0] = static_cast<unsigned char>(value >> 24);
        at[1] = static_cast<unsigned char>(value >> 16);
        at[2] = static_cast<unsigned char>(value >> 8);
        at[3] = static_cast<unsigned char>(value);
    }

    // The header chunk follows the 8-byte signature: length, "IHDR", width,
    // height, ..., CRC over type and data.
    void SetHeaderSize(std::vector<unsigned char>& bytes, uint32_t width, uint32_t height)
    {
        WriteBigEndian(&bytes[16], width);
        WriteBigEndian(&bytes[20], height);
        WriteBigEndian(&bytes[29], static_cast<uint32_t>(crc32(0, &bytes[12], 17)));
    }

    struct Decoded
    {
        bool ok = false;
        unsigned char* pixels = nullptr;
        char* mask = nullptr;
        unsigned width = 0, height = 0, stride = 0;
        ~Decoded() { free(pixels); free(mask); }
    };

    // The bytes lie in a buffer of exactly their size, read through a memory stream.
    void Decode(const std::vector<unsigned char>& bytes, size_t length, bool bgra, Decoded& out)
    {
        void* copy = malloc(length ? length : 1);
        memcpy(copy, bytes.data(), length);
        FILE* file = length ? fmemopen(copy, length, "rb") : fopen("/dev/null", "rb");
        out.ok = LoadPng(file, &out.pixels, &out.mask, &out.width, &out.height, &out.stride, bgra);
        fclose(file);
        free(copy);
    }

    std::vector<unsigned char> TenByTwoWithAlpha()
    {
        std::vector<unsigned char> pixels(10 * 2 * 4);
        for (unsigned i = 0; i < 20; ++i)
        {
            pixels[i * 4 + 0] = static_cast<unsigned char>(i);
            pixels[i * 4 + 1] = 100;
            pixels[i * 4 + 2] = 200;
            // Transparent at x = 1 and x = 9 of row 0 and x = 0 of row 1.
            pixels[i * 4 + 3] = (i == 1 || i == 9 || i == 10) ? 0 : 7;
        }
        return pixels;
    }
}

UNIT_TEST_SUITE(LoadPng)
{
    TEST(RGBAImage_GivesRowsAndAMaskOfTwoBytesPerRow)
    {
        const std::vector<unsigned char> pixels = TenByTwoWithAlpha();
        const std::vector<unsigned char> bytes = EncodePng(10, 2, true, pixels);
        Decoded decoded;
        Decode(bytes, bytes.size(), false, decoded);
        CHECK(decoded.ok);
        CHECK_EQUAL(10u, decoded.width);
        CHECK_EQUAL(2u, decoded.height);
        CHECK_EQUAL(40u, decoded.stride);
        CHECK_EQUAL(0, memcmp(pixels.data(), decoded.pixels, pixels.size()));
        const unsigned char mask[] = { 0xFD, 0x01, 0xFE, 0x03 };
        CHECK_EQUAL(0, memcmp(mask, decoded.mask, sizeof(mask)));
    }

    TEST(BGRAOrder_SwapsRedAndBlue)
    {
        const std::vector<unsigned char> bytes = EncodePng(10, 2, true, TenByTwoWithAlpha());
        Decoded decoded;
        Decode(bytes, bytes.size(), true, decoded);
        CHECK(decoded.ok);
        CHECK_EQUAL(200, decoded.pixels[4 * 3 + 0]);
        CHECK_EQUAL(3, decoded.pixels[4 * 3 + 2]);
    }

    TEST(RGBImage_GivesOpaquePixelsAndAnAllOnesMask)
    {
        const std::vector<unsigned char> pixels(9 * 3 * 3, 0x40);
        const std::vector<unsigned char> bytes = EncodePng(9, 3, false, pixels);
        Decoded decoded;
        Decode(bytes, bytes.size(), false, decoded);
        CHECK(decoded.ok);
        for (int i = 0; i < 6; ++i)
            CHECK_EQUAL(0xFF, static_cast<unsigned char>(decoded.mask[i]));
        CHECK_EQUAL(0xFF, decoded.pixels[3]);
        CHECK_EQUAL(0x40, decoded.pixels[0]);
    }

    TEST(TruncatedImage_AtEveryLength_GivesNothing)
    {
        const std::vector<unsigned char> bytes = EncodePng(10, 2, true, TenByTwoWithAlpha());
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            Decoded decoded;
            Decode(bytes, length, false, decoded);
            // The trailing end chunk is not needed for the rows.
            if (length < bytes.size() - 12)
                CHECK(!decoded.ok);
        }
    }

    struct SizeCase
    {
        uint32_t width;
        uint32_t height;
    };

    TEST(OversizedHeader_IsRefusedBeforeAllocating)
    {
        const SizeCase cases[] = { { 16385, 1 }, { 1, 16385 }, { 0x7FFFFFFF, 0x7FFFFFFF }, { 0x40000001, 4 } };
        for (const SizeCase& size : cases)
        {
            std::vector<unsigned char> bytes = EncodePng(10, 2, true, TenByTwoWithAlpha());
            SetHeaderSize(bytes, size.width, size.height);
            Decoded decoded;
            Decode(bytes, bytes.size(), false, decoded);
            CHECK(!decoded.ok);
            CHECK(decoded.pixels == nullptr);
        }
    }

    TEST(NotAPng_GivesNothing)
    {
        const std::vector<unsigned char> bytes(64, 'x');
        Decoded decoded;
        Decode(bytes, bytes.size(), false, decoded);
        CHECK(!decoded.ok);
    }
}

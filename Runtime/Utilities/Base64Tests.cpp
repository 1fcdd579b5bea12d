#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Base64.h"

#include <stdint.h>

UNIT_TEST_SUITE(Base64)
{
    static const unsigned char sampleBufferUnencoded[128] = {
        0x46, 0x50, 0x70, 0x93, 0xda, 0x49, 0x94, 0xbe, 0x26, 0xda, 0x04, 0x0e, 0xa4, 0xee, 0x75, 0x38,
        0xff, 0xb9, 0xde, 0x42, 0xab, 0x89, 0xfd, 0x00, 0x1a, 0x79, 0xa7, 0x98, 0x16, 0xb5, 0x26, 0xac,
        0x8f, 0xad, 0x11, 0x2b, 0x4b, 0xf6, 0x15, 0x42, 0xfa, 0x5f, 0x63, 0x62, 0xa0, 0xa6, 0x5c, 0x64,
        0xc9, 0x56, 0x3c, 0xd8, 0xb8, 0xa8, 0xc6, 0x79, 0x47, 0x9c, 0x41, 0x7d, 0x6c, 0x4e, 0x8e, 0x27,
        0xfc, 0x2a, 0xf7, 0x0b, 0x59, 0x1b, 0x42, 0x64, 0x04, 0x0e, 0x9b, 0x4f, 0xc0, 0x2d, 0x05, 0x12,
        0xe9, 0xfa, 0x1f, 0x6c, 0xca, 0xca, 0xcb, 0xa2, 0x8f, 0x86, 0x1d, 0x64, 0x18, 0xbd, 0x9d, 0xfb,
        0x90, 0x1c, 0xba, 0xc3, 0x12, 0x2c, 0x99, 0xff, 0x92, 0xd9, 0xad, 0x1d, 0x3a, 0xf5, 0x4e, 0xb6,
        0x59, 0x3f, 0x44, 0x5a, 0x07, 0xb3, 0xb3, 0x31, 0xc4, 0x98, 0x5e, 0xd7, 0x63, 0x39, 0x59, 0xe8,
    };
    static const char sampleBufferBase64Encoded[] =
        "RlBwk9pJlL4m2gQOpO51OP+53kKrif0AGnmnmBa1JqyPrRErS/YVQvpfY2KgplxkyVY82LioxnlHnEF9bE6OJ/wq9wtZG0JkBA6bT8AtBRLp+h9sysrLoo+"
        "GHWQYvZ37kBy6wxIsmf+S2a0dOvVOtlk/RFoHs7MxxJhe12M5Weg=";
    static const char sampleTextUnencoded[] =
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Aliquam ultrices mattis nunc vitae posuere.";
    static const char sampleTextBase64Encoded[] =
        "TG9yZW0gaXBzdW0gZG9sb3Igc2l0IGFtZXQsIGNvbnNlY3RldHVyIGFkaXBpc2NpbmcgZWxpdC4gQWxpcXVhbSB1bHRyaWNlcyBtYXR0aXMgbnVuYyB2aXRh"
        "ZSBwb3N1ZXJlLg==";
    static const char sampleTextBase64EncodedAligned[] =
        "TG9yZW0gaXBzdW0gZG9sb3Igc2l0IGFtZXQsIGNv\nbnNlY3RldHVyIGFkaXBpc2NpbmcgZWxpdC4gQWxp\ncXVhbSB1bHRyaWNlcyBtYXR0aXMgbnVuYyB2aXRh\n"
        "ZSBwb3N1ZXJlLg==";
    static const unsigned char sampleBufferEmpty[1] = { 0 };
    static const char sampleTextEmpty[] = "";
    static char outputCharBuffer[1024];
    static unsigned char outputByteBuffer[1024];

    static char* const kDummyText = reinterpret_cast<char*>(uintptr_t(0x1000));
    static unsigned char* const kDummyBytes = reinterpret_cast<unsigned char*>(uintptr_t(0x1000));
    static const size_t kLargestSize = ~size_t(0);

    TEST(Encode_ReturnCorrectEncoding_ForSampleData)
    {
        CHECK_EQUAL(172ul, Base64Encode(sampleBufferUnencoded, 128, outputCharBuffer, 1024, 0));
        CHECK_ARRAY_EQUAL(sampleBufferBase64Encoded, outputCharBuffer, 172);
        CHECK_EQUAL(136ul, Base64Encode(core::string(sampleTextUnencoded), outputCharBuffer, 1024));
        CHECK_ARRAY_EQUAL(sampleTextBase64Encoded, outputCharBuffer, 136);
        CHECK_EQUAL(sampleBufferBase64Encoded, Base64Encode(sampleBufferUnencoded, 128));
        CHECK_EQUAL(sampleTextBase64Encoded, Base64Encode(core::string(sampleTextUnencoded)));
    }

    TEST(Encode_ReturnCorrectEncoding_ForSampleData_AndPreciseSizeOfOutputBuffer)
    {
        const unsigned char* const text = reinterpret_cast<const unsigned char*>(sampleTextUnencoded);
        CHECK_EQUAL(172ul, Base64Encode(sampleBufferUnencoded, 128, outputCharBuffer, 172, 0));
        CHECK_ARRAY_EQUAL(sampleBufferBase64Encoded, outputCharBuffer, 172);
        CHECK_EQUAL(136ul, Base64Encode(text, 100, outputCharBuffer, 136, 0));
        CHECK_ARRAY_EQUAL(sampleTextBase64Encoded, outputCharBuffer, 136);
        CHECK_EQUAL(139ul, Base64Encode(text, 100, outputCharBuffer, 139, 40));
        CHECK_ARRAY_EQUAL(sampleTextBase64EncodedAligned, outputCharBuffer, 139);
    }

    TEST(Encode_ReturnEmptyString_ForNullInputLength)
    {
        CHECK_EQUAL(0, Base64Encode(sampleBufferEmpty, 0, kDummyText, kLargestSize, kLargestSize));
        CHECK_EQUAL(0, Base64Encode(core::string(sampleTextEmpty), kDummyText, kLargestSize));
        CHECK_EQUAL(0, Base64Encode(sampleBufferEmpty, 0).size());
        CHECK_EQUAL(0, Base64Encode(core::string(sampleTextEmpty)).size());
    }

    TEST(Encode_ReturnZero_ForTooSmallOutputBuffer)
    {
        CHECK_EQUAL(0, Base64Encode(core::string(sampleTextUnencoded), outputCharBuffer, 127));
    }

    TEST(Encode_ReturnCorrectEncoding_AndAlignedLines_ForSampleData)
    {
        const unsigned char* const text = reinterpret_cast<const unsigned char*>(sampleTextUnencoded);
        CHECK_EQUAL(139ul, Base64Encode(text, 100, outputCharBuffer, 1024, 40));
        CHECK_ARRAY_EQUAL(sampleTextBase64EncodedAligned, outputCharBuffer, 139);
    }

    TEST(Encode_ReturnCorrectSize_ForSampleData_AndEmptyOutput)
    {
        CHECK_EQUAL(172ul, Base64Encode(sampleBufferUnencoded, 128, nullptr, 0, 0));
        CHECK_EQUAL(172ul, Base64Encode(sampleBufferUnencoded, 128, kDummyText, 0, 0));
    }

    TEST(Decode_ReturnCorrectDecoding_ForSampleData_WithoutNull)
    {
        CHECK_EQUAL(128ul, Base64Decode(sampleBufferBase64Encoded, 172, outputByteBuffer, 1024));
        CHECK_ARRAY_EQUAL(sampleBufferUnencoded, outputByteBuffer, 128);
        CHECK_EQUAL(sampleTextUnencoded, Base64Decode(sampleTextBase64Encoded, 136));
    }

    TEST(Decode_ReturnCorrectDecoding_ForSampleData_WithNull)
    {
        CHECK_EQUAL(128ul, Base64Decode(sampleBufferBase64Encoded, 173, outputByteBuffer, 1024));
        CHECK_ARRAY_EQUAL(sampleBufferUnencoded, outputByteBuffer, 128);
        CHECK_EQUAL(sampleTextUnencoded, Base64Decode(sampleTextBase64Encoded, 137));
    }

    TEST(Decode_ReturnCorrectDecoding_ForSampleData_CoreString)
    {
        CHECK_EQUAL(100ul, Base64Decode(core::string(sampleTextBase64Encoded), outputByteBuffer, 1024));
        CHECK_ARRAY_EQUAL(reinterpret_cast<const unsigned char*>(sampleTextUnencoded), outputByteBuffer, 100);
        CHECK_EQUAL(sampleTextUnencoded, Base64Decode(core::string(sampleTextBase64Encoded)));
    }

    TEST(Decode_ReturnCorrectDecoding_ForSampleData_AndPreciseSizeOfOutputBuffer)
    {
        const unsigned char* const text = reinterpret_cast<const unsigned char*>(sampleTextUnencoded);
        CHECK_EQUAL(128ul, Base64Decode(sampleBufferBase64Encoded, 172, outputByteBuffer, 128));
        CHECK_ARRAY_EQUAL(sampleBufferUnencoded, outputByteBuffer, 128);
        CHECK_EQUAL(100ul, Base64Decode(sampleTextBase64Encoded, 136, outputByteBuffer, 100));
        CHECK_ARRAY_EQUAL(text, outputByteBuffer, 100);
        CHECK_EQUAL(100ul, Base64Decode(sampleTextBase64EncodedAligned, 139, outputByteBuffer, 100));
        CHECK_ARRAY_EQUAL(text, outputByteBuffer, 100);
    }

    TEST(Decode_ReturnEmptyString_ForNullInputLength)
    {
        CHECK_EQUAL(0, Base64Decode(kDummyText, 0, kDummyBytes, kLargestSize));
        CHECK_EQUAL(0, Base64Decode(core::string(sampleTextEmpty), kDummyBytes, kLargestSize));
        CHECK_EQUAL(0, Base64Decode(kDummyText, 0).size());
        CHECK_EQUAL(0, Base64Decode(core::string(sampleTextEmpty)).size());
    }

    TEST(Decode_ReturnEmptyString_ForNullInputPtr)
    {
        CHECK_EQUAL(0, Base64Decode(nullptr, 0, kDummyBytes, kLargestSize));
        CHECK_EQUAL(0, Base64Decode(nullptr, 0).size());
    }

    TEST(Decode_ReturnZero_ForTooSmallOutputBuffer)
    {
        CHECK_EQUAL(0, Base64Decode(core::string(sampleTextBase64Encoded), outputByteBuffer, 91));
    }

    TEST(Decode_ReturnCorrectSize_ForSampleData_AndEmptyOutput)
    {
        CHECK_EQUAL(128ul, Base64Decode(sampleBufferBase64Encoded, 172, nullptr, 0));
        CHECK_EQUAL(128ul, Base64Decode(sampleBufferBase64Encoded, 172, kDummyBytes, 0));
    }

    TEST(Decode_ReturnZero_ForInvalidCharacters)
    {
        CHECK_EQUAL(0, Base64Decode("123$", 4, outputByteBuffer, 1024));
    }
}

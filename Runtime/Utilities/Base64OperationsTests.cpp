#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Base64.h"

#include <string.h>

// Base64 edges beyond its suite: padding, short lines, white space, queries,
// concatenated encodings and every byte value.
UNIT_TEST_SUITE(Base64Operations)
{
    struct EncodeCase
    {
        const char* data;
        const char* encoded;
    };

    TEST(Encode_PadsTheLastGroup)
    {
        const EncodeCase cases[] = {
            { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
        };
        for (const EncodeCase& testCase : cases)
        {
            CHECK_EQUAL(testCase.encoded, Base64Encode(core::string(testCase.data)));
            CHECK_EQUAL(testCase.data, Base64Decode(core::string(testCase.encoded)));
        }
    }

    TEST(Encode_ThreeBytesWithLineLengthFour_HasNoLineFeed)
    {
        char output[8] = {};
        CHECK_EQUAL(4ul, Base64Encode(reinterpret_cast<const unsigned char*>("abc"), 3, output, sizeof(output), 4));
        CHECK_EQUAL("YWJj", core::string(output, 4));
    }

    TEST(Encode_OneByteShort_WritesNothing)
    {
        char output[8];
        memset(output, '#', sizeof(output));
        CHECK_EQUAL(0, Base64Encode(reinterpret_cast<const unsigned char*>("abcd"), 4, output, 7, 0));
        CHECK_EQUAL('#', output[0]);
    }

    TEST(Decode_SkipsWhiteSpace_AndContinuesAfterPadding)
    {
        CHECK_EQUAL("foobar", Base64Decode(core::string(" Zm9v\r\n\tYm\vFy\f ")));
        CHECK_EQUAL("ffooba", Base64Decode(core::string("Zg==Zm9vYmE=")));
    }

    TEST(Decode_WithInvalidCharacter_GivesZeroAndAnEmptyString)
    {
        const char* const texts[] = { "Zm9v-", "Zm\xe9v", "Zm9v_Ym" };
        for (const char* text : texts)
        {
            unsigned char output[16];
            CHECK_EQUAL(0, Base64Decode(text, strlen(text), output, sizeof(output)));
            CHECK_EQUAL(0, Base64Decode(text, strlen(text), nullptr, 0));
            CHECK(Base64Decode(core::string(text)).empty());
        }
    }

    TEST(Decode_SizeQueries)
    {
        CHECK_EQUAL(4ul * 3 / 4 + 3, Base64Decode(nullptr, 4, nullptr, 0));
        CHECK_EQUAL(4ul, Base64Decode("Zm9vYg==", 8, nullptr, 0));
        CHECK_EQUAL(5ul, Base64Decode("Zm9vYmE=", 8, nullptr, 0));
        unsigned char output[5];
        CHECK_EQUAL(5ul, Base64Decode("Zm9vYmE=", 8, output, 5));
        CHECK_EQUAL(0, Base64Decode("Zm9vYmE=", 8, output, 4));
    }

    TEST(RoundTrip_OfEveryByteValue_WithLines)
    {
        unsigned char bytes[256];
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<unsigned char>(i);
        char encoded[512];
        const size_t length = Base64Encode(bytes, 256, encoded, sizeof(encoded), 64);
        CHECK_EQUAL(344ul + 5ul, length);
        unsigned char decoded[256];
        CHECK_EQUAL(256ul, Base64Decode(encoded, length, decoded, sizeof(decoded)));
        CHECK_ARRAY_EQUAL(bytes, decoded, 256);
    }
}

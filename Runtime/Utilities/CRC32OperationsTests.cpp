#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/CRC32.h"

#include <string.h>

// zlib's crc32, from its own file: zlib names a function crc32 in the
// global scope, which would hide the engine's class here.
uint32_t ZlibCrc32ForTests(const void* data, size_t length);

// Both CRC-32 forms against zlib, the UTF-16 form and split feeding.
UNIT_TEST_SUITE(CRC32Operations)
{
    const char* const kTexts[] = {
        "",
        "a",
        "let's compute crc of this",
        "The quick brown fox jumps over the lazy dog",
        "123456789",
        "\xff\x80\x7f binary",
    };

    uint32_t ZlibCrc(const char* text, size_t length)
    {
        return ZlibCrc32ForTests(text, length);
    }

    TEST(BothForms_EqualZlib)
    {
        for (const char* text : kTexts)
        {
            const size_t length = strlen(text);
            crc32 crc;
            crc.process_block(text, text + length);
            CHECK_EQUAL(ZlibCrc(text, length), crc.checksum());
            CHECK_EQUAL(ZlibCrc(text, length), CRCDone(CRCFeed(CRCBegin(), reinterpret_cast<const unsigned char*>(text), length)));
        }
        CHECK_EQUAL(0xCBF43926u, CRCDone(CRCFeed(CRCBegin(), reinterpret_cast<const unsigned char*>("123456789"), 9)));
    }

    TEST(Feeding_InPieces_EqualsOneBlock)
    {
        unsigned char data[1000];
        for (int i = 0; i < 1000; ++i)
            data[i] = static_cast<unsigned char>(i * 7 + (i >> 3));
        crc32 whole;
        whole.process_block(data, data + 1000);
        crc32 pieces;
        uint32_t running = CRCBegin();
        for (int start = 0; start < 1000; start += 37)
        {
            const int end = start + 37 < 1000 ? start + 37 : 1000;
            pieces.process_block(data + start, data + end);
            running = CRCFeed(running, data + start, size_t(end - start));
        }
        CHECK_EQUAL(whole.checksum(), pieces.checksum());
        CHECK_EQUAL(whole.checksum(), CRCDone(running));
        CHECK_EQUAL(ZlibCrc(reinterpret_cast<const char*>(data), 1000), whole.checksum());
    }

    TEST(ProcessBlockSkip2_OfUTF16_EqualsTheAsciiBytes)
    {
        const char* text = "PropertyName_42";
        const size_t length = strlen(text);
        unsigned char utf16[64];
        for (size_t i = 0; i < length; ++i)
        {
            utf16[2 * i] = static_cast<unsigned char>(text[i]);
            utf16[2 * i + 1] = 0;
        }
        crc32 wide;
        wide.process_block_skip2(utf16, utf16 + 2 * length);
        crc32 narrow;
        narrow.process_block(text, text + length);
        CHECK_EQUAL(narrow.checksum(), wide.checksum());

        // An odd end still takes the last low byte.
        crc32 odd;
        odd.process_block_skip2(utf16, utf16 + 2 * length - 1);
        CHECK_EQUAL(narrow.checksum(), odd.checksum());
    }

    TEST(ProcessBlock_WithEndNotAfterBegin_FeedsNothing)
    {
        const char* text = "abc";
        crc32 crc;
        crc.process_block(text + 2, text);
        crc.process_block_skip2(text + 2, text + 1);
        CHECK_EQUAL(0u, crc.checksum());
    }

    TEST(InitializeTable_BuildsTheStaticTable)
    {
        // Building the object's table again changes no checksum.
        const char* text = "The quick brown fox jumps over the lazy dog";
        crc32::InitializeTable();
        crc32 crc;
        crc.process_block(text, text + strlen(text));
        CHECK_EQUAL(0x414FA339u, crc.checksum());
        CHECK_EQUAL(CRCDone(CRCFeed(CRCBegin(), reinterpret_cast<const unsigned char*>(text), strlen(text))), crc.checksum());
    }
}

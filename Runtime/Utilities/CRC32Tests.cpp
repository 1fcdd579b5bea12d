#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/CRC32.h"

UNIT_TEST_SUITE(CRC32)
{
    TEST(CRC32_HasExpectedValues)
    {
        {
            const char* text = "";
            crc32 crc;
            crc.process_block(text, text);
            CHECK_EQUAL(0, (int)crc.checksum());
        }
        {
            const char* text = "a";
            crc32 crc;
            crc.process_block(text, text + 1);
            CHECK_EQUAL(3904355907u, crc.checksum());
        }
        {
            const char* text = "let's compute crc of this";
            crc32 crc;
            crc.process_block(text, text + 25);
            CHECK_EQUAL(397921843, (int)crc.checksum());
        }
    }
}

#include "Runtime/Utilities/TextUtilities.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TextUtil)
{
    TEST(ByteOrderMark_CanDetectUTF8)
    {
        const unsigned char utf8[] = { 0xEF, 0xBB, 0xBF };
        CHECK_EQUAL(1, ByteOrderMark::IdentifyMark(utf8, 3));
    }

    TEST(ByteOrderMark_CanDetectUTF7s)
    {
        const unsigned char utf7a[] = { 0x2B, 0x2F, 0x76, 0x38 };
        const unsigned char utf7b[] = { 0x2B, 0x2F, 0x76, 0x39 };
        const unsigned char utf7c[] = { 0x2B, 0x2F, 0x76, 0x2B };
        const unsigned char utf7d[] = { 0x2B, 0x2F, 0x76, 0x2F };
        const unsigned char utf7e[] = { 0x2B, 0x2F, 0x76, 0x38, 0x2D };
        CHECK_EQUAL(2, ByteOrderMark::IdentifyMark(utf7a, 4));
        CHECK_EQUAL(2, ByteOrderMark::IdentifyMark(utf7b, 4));
        CHECK_EQUAL(2, ByteOrderMark::IdentifyMark(utf7c, 4));
        CHECK_EQUAL(2, ByteOrderMark::IdentifyMark(utf7d, 4));
        CHECK_EQUAL(2, ByteOrderMark::IdentifyMark(utf7e, 5));
    }

    TEST(ByteOrderMark_CanDetectUTF16s)
    {
        const unsigned char bigEndian[] = { 0xFE, 0xFF };
        const unsigned char littleEndian[] = { 0xFF, 0xFE };
        CHECK_EQUAL(3, ByteOrderMark::IdentifyMark(bigEndian, 2));
        CHECK_EQUAL(4, ByteOrderMark::IdentifyMark(littleEndian, 2));
    }

    TEST(ByteOrderMark_CanDetectUTF32s)
    {
        const unsigned char bigEndian[] = { 0x00, 0x00, 0xFE, 0xFF };
        const unsigned char littleEndian[] = { 0xFF, 0xFE, 0x00, 0x00 };
        CHECK_EQUAL(5, ByteOrderMark::IdentifyMark(bigEndian, 4));
        CHECK_EQUAL(6, ByteOrderMark::IdentifyMark(littleEndian, 4));
    }
}

#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <string.h>

REGRESSION_TEST_SUITE(UnitTestMemoryOutStream)
{
    TEST(DefaultIsEmptyString)
    {
        UnitTest::MemoryOutStream const stream(256);
        CHECK(stream.GetText() != 0);
        CHECK_EQUAL("", stream.GetText());
    }

    TEST(StreamingTextCopiesCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << "Lalala";
        CHECK_EQUAL("Lalala", stream.GetText());
    }

    TEST(StreamingMultipleTimesConcatenatesResult)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << "Bork" << "Foo" << "Bar";
        CHECK_EQUAL("BorkFooBar", stream.GetText());
    }

    TEST(StreamingIntWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << 123;
        CHECK_EQUAL("123", stream.GetText());
    }

    TEST(StreamingUnsignedIntWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << 123u;
        CHECK_EQUAL("123", stream.GetText());
    }

    TEST(StreamingLongWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << -123l;
        CHECK_EQUAL("-123", stream.GetText());
    }

    TEST(StreamingUnsignedLongWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << 123ul;
        CHECK_EQUAL("123", stream.GetText());
    }

    TEST(StreamingFloatWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << 3.1415f;
        CHECK(strstr(stream.GetText(), "3.1415"));
    }

    TEST(StreamingDoubleWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        stream << 3.1415;
        CHECK(strstr(stream.GetText(), "3.1415"));
    }

    TEST(StreamingPointerWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        int* const p = reinterpret_cast<int*>(0x1234);
        stream << p;
        CHECK(strstr(stream.GetText(), "1234"));
    }

    TEST(StreamingSizeTWritesCorrectCharacters)
    {
        UnitTest::MemoryOutStream stream(256);
        size_t const s = 53124;
        stream << s;
        CHECK_EQUAL("53124", stream.GetText());
    }
}

// The string builder: an empty builder owns nothing, blocks open only when a
// character needs one, and numbers are appended as decimal text.
#include "Runtime/Core/Containers/StringBuilder.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(StringBuilder)
{
    TEST(DefaultCtor_ConstructsEmptyString)
    {
        core::StringBuilder builder;

        CHECK_EQUAL(0, builder.size());
        CHECK_EQUAL(0, builder.length());
        CHECK_EQUAL(0, builder.capacity());
        CHECK_EQUAL("", builder.ToString());
    }

    TEST(Ctor_WithCString_ConstructsString)
    {
        core::StringBuilder builder("alamakota");

        CHECK_EQUAL(9, builder.size());
        CHECK_EQUAL(9, builder.length());
        CHECK_EQUAL("alamakota", builder.ToString());
    }

    TEST(Ctor_WithString_ConstructsString)
    {
        const core::string text("alamakota");
        core::StringBuilder builder(text);

        CHECK_EQUAL(text.size(), builder.size());
        CHECK_EQUAL(text.size(), builder.length());
        CHECK_EQUAL(text, builder.ToString());
    }

    TEST(clear_EmptiesBuffer)
    {
        core::StringBuilder builder(kMemTempAlloc, 1);
        builder.append("alamakota");
        CHECK_EQUAL(9, builder.size());
        CHECK_EQUAL(9, builder.length());
        CHECK_EQUAL("alamakota", builder.ToString());
        builder.clear();
        CHECK_EQUAL(0, builder.size());
        CHECK_EQUAL(0, builder.length());
        CHECK_EQUAL(0, builder.capacity());
        CHECK_EQUAL("", builder.ToString());
    }

    TEST(append_MayAllocateNewBlock)
    {
        core::StringBuilder builder(kMemTempAlloc, 2);
        CHECK_EQUAL(0, builder.size());
        CHECK_EQUAL(0, builder.capacity());

        builder.append("0");
        CHECK_EQUAL(1, builder.size());
        CHECK_EQUAL(2, builder.capacity());

        builder.append("1");
        CHECK_EQUAL(2, builder.size());
        CHECK_EQUAL(2, builder.capacity());

        builder.append("23");
        CHECK_EQUAL(4, builder.size());
        CHECK_EQUAL(4, builder.capacity());

        { const core::string text("45678"); builder.append(text.data(), text.size()); }
        CHECK_EQUAL(9, builder.size());
        CHECK_EQUAL(10, builder.capacity());

        builder.append(9);
        CHECK_EQUAL(10, builder.size());
        CHECK_EQUAL(10, builder.capacity());

        CHECK_EQUAL("0123456789", builder.ToString());
    }

    TEST(append_WithStringAndLen_CopiesEverything)
    {
        core::StringBuilder builder(kMemTempAlloc, 2);
        const char text[] = { '0', 0, '2', '3', '4' };
        builder.append(text, 5);
        CHECK_EQUAL(5, builder.size());
        CHECK_EQUAL(6, builder.capacity());
        const core::string expected(text, 5);
        CHECK_EQUAL(expected, builder.ToString());
    }

    TEST(append_WithInt8_ConvertsToString)
    {
        core::StringBuilder builder(kMemTempAlloc, 512);

        builder.append(static_cast<signed char>(0));
        builder.append(static_cast<signed char>(127));
        builder.append(static_cast<signed char>(-25));
        builder.append(static_cast<signed char>(-128));
        CHECK_EQUAL("0127-25-128", builder.ToString());

        builder.clear();
        builder.append(static_cast<unsigned char>(0));
        builder.append(static_cast<unsigned char>(255));
        builder.append(static_cast<unsigned char>(255));
        CHECK_EQUAL("0255255", builder.ToString());
    }

    TEST(append_WithInt16_ConvertsToString)
    {
        core::StringBuilder builder(kMemTempAlloc, 512);

        builder.append(static_cast<short>(0));
        builder.append(static_cast<short>(32767));
        builder.append(static_cast<short>(-32768));
        builder.append(static_cast<short>(-1));
        CHECK_EQUAL("032767-32768-1", builder.ToString());

        builder.clear();
        builder.append(static_cast<unsigned short>(0));
        builder.append(static_cast<unsigned short>(65535));
        builder.append(static_cast<unsigned short>(0));
        builder.append(static_cast<unsigned short>(65535));
        CHECK_EQUAL("065535065535", builder.ToString());
    }

    TEST(append_WithInt32_ConvertsToString)
    {
        core::StringBuilder builder(kMemTempAlloc, 512);

        builder.append(0);
        builder.append(2147483647);
        builder.append(-2147483647 - 1);
        builder.append(-1);
        CHECK_EQUAL("02147483647-2147483648-1", builder.ToString());

        builder.clear();
        builder.append(0u);
        builder.append(4294967295u);
        builder.append(0u);
        builder.append(4294967295u);
        CHECK_EQUAL("0429496729504294967295", builder.ToString());
    }

    TEST(append_WithInt64_ConvertsToString)
    {
        core::StringBuilder builder(kMemTempAlloc, 512);

        builder.append(0L);
        builder.append(9223372036854775807L);
        builder.append(-9223372036854775807L - 1);
        builder.append(-1L);
        CHECK_EQUAL("09223372036854775807-9223372036854775808-1", builder.ToString());

        builder.clear();
        builder.append(0UL);
        builder.append(18446744073709551615UL);
        builder.append(0UL);
        builder.append(18446744073709551615UL);
        CHECK_EQUAL("018446744073709551615018446744073709551615", builder.ToString());
    }

    TEST(append_WithFloat_ConvertsToString)
    {
        core::StringBuilder builder(kMemTempAlloc, 512);

        builder.append(0.0f).append(" ").append(3.141592f).append(" ").append(-3.141592f);
        CHECK_EQUAL("0.000000 3.141592 -3.141592", builder.ToString());

        builder.clear();
        builder.append(0.0).append(" ").append(314159265.358979).append(" ").append(-314159265.358979);
        CHECK_EQUAL("0.000000 314159265.358979 -314159265.358979", builder.ToString());
    }
}

#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/MainThreadValue.h"

UNIT_TEST_SUITE(MainThreadValue)
{
    TEST(CanReadAndWriteMainThreadValue)
    {
        MainThreadValue<int> value;
        value = 42;
        CHECK_EQUAL(42, static_cast<int>(value));
        value = -7;
        CHECK_EQUAL(-7, static_cast<int>(value));
    }

    TEST(CanCopyMainThreadValue)
    {
        MainThreadValue<int> source(13);
        MainThreadValue<int> target(99);
        target = source;
        CHECK_EQUAL(13, static_cast<int>(target));
        CHECK_EQUAL(13, static_cast<int>(source));
    }

    TEST(CanCopyConstructMainThreadValue)
    {
        MainThreadValue<int> source(21);
        MainThreadValue<int> copy(source);
        CHECK_EQUAL(21, static_cast<int>(copy));
    }
}

#include "Runtime/Testing/Testing.h"

#include <vector>

REGRESSION_TEST_SUITE(UnitTestPP)
{
    // A check made by a free function reports to the running test.
    void CheckBool(bool const b)
    {
        CHECK(b);
    }

    TEST(ValidCheckSucceeds)
    {
        bool const b = true;
        CHECK(b);
    }

    TEST(CheckWorksWithPointers)
    {
        void* p = reinterpret_cast<void*>(0x100);
        CHECK(p);
        CHECK(p != 0);
    }

    TEST(ValidCheckEqualSucceeds)
    {
        int const x = 3;
        int const y = 3;
        CHECK_EQUAL(x, y);
    }

    TEST(CheckEqualWorksWithPointers)
    {
        void* p = nullptr;
        CHECK_EQUAL(static_cast<void*>(nullptr), p);
    }

    TEST(ValidCheckCloseSucceeds)
    {
        CHECK_CLOSE(2.0f, 2.0f, 0.001f);
        CHECK_CLOSE(2.001f, 2.0f, 0.01f);
    }

    TEST(ArrayCloseSucceeds)
    {
        float const a1[] = { 1, 2, 3 };
        float const a2[] = { 1, 2.01f, 3 };
        CHECK_ARRAY_CLOSE(a1, a2, 3, 0.1f);
    }

    TEST(CheckArrayCloseWorksWithVectors)
    {
        std::vector<float> a(4);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<float>(i);

        CHECK_ARRAY_CLOSE(a, a, static_cast<int>(a.size()), 0.0001f);
    }

    struct SimpleFixture
    {
        SimpleFixture()
        {
            ++instanceCount;
        }

        ~SimpleFixture()
        {
            --instanceCount;
        }

        static int instanceCount;
    };

    int SimpleFixture::instanceCount = 0;

    TEST_FIXTURE(SimpleFixture, DefaultFixtureCtorIsCalled)
    {
        CHECK(SimpleFixture::instanceCount > 0);
    }

    TEST_FIXTURE(SimpleFixture, OnlyOneFixtureAliveAtATime)
    {
        CHECK_EQUAL(1, SimpleFixture::instanceCount);
    }

    TEST(CanCallCHECKOutsideOfTestFunction)
    {
        CheckBool(true);
    }
}

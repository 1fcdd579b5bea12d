#include "Runtime/Testing/Testing.h"

// The same suite as in TestTestMacros.cpp, opened a second time.
REGRESSION_TEST_SUITE(SameTestSuite)
{
    TEST(DummyTest2)
    {
    }
}

#include "External/UnitTest++/src/CurrentTest.h"

namespace UnitTest
{
    namespace
    {
        TestResults* s_CurrentResults = nullptr;
        TestDetails const* s_CurrentDetails = nullptr;
    }

    TestResults** CurrentTest::Results()
    {
        return &s_CurrentResults;
    }

    TestDetails const** CurrentTest::Details()
    {
        return &s_CurrentDetails;
    }
}

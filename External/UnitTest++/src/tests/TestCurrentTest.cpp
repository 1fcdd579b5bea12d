#include "Runtime/Testing/Testing.h"
#include "External/UnitTest++/src/tests/CurrentTestScope.h"

REGRESSION_TEST_SUITE(UnitTestCurrent)
{
    TEST(CanSetandGetDetails)
    {
        bool ok = false;
        {
            CurrentTestScope scope;

            // Never dereferenced.
            UnitTest::TestDetails const* details = reinterpret_cast<UnitTest::TestDetails const*>(12345);
            *UnitTest::CurrentTest::Details() = details;

            ok = (*UnitTest::CurrentTest::Details() == details);
        }
        CHECK(ok);
    }

    TEST(CanSetAndGetResults)
    {
        bool ok = false;
        {
            CurrentTestScope scope;

            UnitTest::TestResults results;
            *UnitTest::CurrentTest::Results() = &results;

            ok = (*UnitTest::CurrentTest::Results() == &results);
        }
        CHECK(ok);
    }
}

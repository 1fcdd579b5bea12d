#include "Runtime/Testing/TestCategories.h"

#include "Runtime/Testing/TestObjectQueries.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TestCategories)
{
    TEST(AllTestCategories_AreInRunOrder)
    {
        char const* const expected[] = { "Unit", "Integration", "Performance", "Stress", "Regression" };
        for (int i = 0; i < 5; ++i)
            CHECK_EQUAL(expected[i], Testing::gAllTestCategories[i]);
    }

    TEST(ExpectFailureTypeToString_NamesTheKnownKinds)
    {
        struct Case
        {
            int type;
            char const* text;
        };
        const Case cases[] = {
            { 0, "Error" }, { 1, "<unknown>" }, { 2, "Warning" }, { 3, "Log" }, { 4, "<unknown>" }, { 5, "<unknown>" }, { 6, "CHECK failure" }, { 7, "<unknown>" },
        };
        for (Case const& testCase : cases)
            CHECK_EQUAL(testCase.text, Testing::ExpectFailureTypeToString(static_cast<Testing::ExpectFailureType>(testCase.type)));
    }

    TEST(IsRunningNativeTests_DuringATestRun)
    {
        CHECK(IsRunningNativeTests());
    }

    struct PendingDeletions
    {
        static int& Checks()
        {
            static int s_Checks = 0;
            return s_Checks;
        }

        static bool StillPending()
        {
            ++Checks();
            return true;
        }

        static unsigned int NoObjects() { return 0; }
    };

    TEST(WaitForDeletedObjects_GivesUpAfterAThousandWaits)
    {
        static const Testing::TestObjectQueries kQueries = { &PendingDeletions::StillPending, &PendingDeletions::NoObjects, nullptr, nullptr };
        PendingDeletions::Checks() = 0;
        Testing::SetTestObjectQueries(&kQueries);
        Testing::WaitForDeletedObjects();
        Testing::SetTestObjectQueries(nullptr);
        CHECK_EQUAL(1000, PendingDeletions::Checks());
    }
}

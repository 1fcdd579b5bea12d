#include "Runtime/Testing/Testing.h"

REGRESSION_TEST_SUITE(UnitTestTestMacros)
{
    // The identity of the first test a walk of the list meets.
    UnitTest::TestDetails GetFirstTestDetails(UnitTest::TestList const& list)
    {
        if (UnitTest::TestFactory const* factory = list.GetFirstFactory())
        {
            UnitTest::Test* const test = factory->create(factory->userParam);
            UnitTest::TestDetails const& d = test->m_details;
            UnitTest::TestDetails const details(d.testName, d.suiteName, d.category, d.filename, d.lineNumber);
            delete test;
            return details;
        }
        if (UnitTest::Test const* test = list.GetFirstGeneratedTest())
        {
            UnitTest::TestDetails const& d = test->m_details;
            return UnitTest::TestDetails(d.testName, d.suiteName, d.category, d.filename, d.lineNumber);
        }
        return UnitTest::TestDetails("", "", "", "", 0);
    }

    struct EmptyFixture
    {
    };

    // Registered into lists of this file only, never run.
    UnitTest::TestList list1;
    UnitTest::TestList macroTestList1;
    UnitTest::TestList macroTestList2;

    TEST_EX(DummyTest, list1)
    {
    }

    TEST(TestsAreAddedToTheListThroughMacro)
    {
        CHECK(!list1.IsEmpty());
    }

    UNIT_TEST_SUITE(TestSuite1)
    {
        TEST(SimilarlyNamedTestsInDifferentSuitesWork)
        {
        }

        TEST_FIXTURE(EmptyFixture, SimilarlyNamedFixtureTestsInDifferentSuitesWork)
        {
        }
    }

    UNIT_TEST_SUITE(TestSuite2)
    {
        TEST(SimilarlyNamedTestsInDifferentSuitesWork)
        {
        }

        TEST_FIXTURE(EmptyFixture, SimilarlyNamedFixtureTestsInDifferentSuitesWork)
        {
        }
    }

    TEST_EX(MacroTestHelper1, macroTestList1)
    {
    }

    TEST(TestAddedWithTEST_EXMacroGetsDefaultSuite)
    {
        CHECK(!macroTestList1.IsEmpty());
        UnitTest::TestDetails const details = GetFirstTestDetails(macroTestList1);
        CHECK_EQUAL("MacroTestHelper1", details.testName);
        CHECK_EQUAL("UnitTestTestMacros", details.suiteName);
    }

    TEST_FIXTURE_EX(EmptyFixture, MacroTestHelper2, macroTestList2)
    {
    }

    TEST(TestAddedWithTEST_FIXTURE_EXMacroGetsDefaultSuite)
    {
        CHECK(!macroTestList2.IsEmpty());
        UnitTest::TestDetails const details = GetFirstTestDetails(macroTestList2);
        CHECK_EQUAL("MacroTestHelper2", details.testName);
        CHECK_EQUAL("UnitTestTestMacros", details.suiteName);
    }

    TEST(CurrentTestDetailsContainCurrentTestInfo)
    {
        CHECK_EQUAL("CurrentTestDetailsContainCurrentTestInfo", (*UnitTest::CurrentTest::Details())->testName);
    }
}

REGRESSION_TEST_SUITE(SameTestSuite)
{
    TEST(DummyTest1)
    {
    }
}

#include "Runtime/Testing/Testing.h"

REGRESSION_TEST_SUITE(UnitTestTestList)
{
    TEST(TestListIsEmptyByDefault)
    {
        UnitTest::TestList list;
        CHECK(list.IsEmpty());
    }

    TEST(AddingTestMakesNotEmpty)
    {
        UnitTest::TestList list;
        UnitTest::Test test("test");
        list.AddProcedurallyGeneratedTest(&test);
        CHECK(!list.IsEmpty());
        CHECK(test.next == 0);
    }

    TEST(AddingSecondTestAddsItToEndOfList)
    {
        UnitTest::TestList list;
        UnitTest::Test test1("test1");
        UnitTest::Test test2("test2");
        list.AddProcedurallyGeneratedTest(&test1);
        list.AddProcedurallyGeneratedTest(&test2);
        CHECK(!list.IsEmpty());
        CHECK(test1.next == &test2);
        CHECK(test2.next == 0);
    }
}

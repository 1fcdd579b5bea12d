#include "Runtime/Testing/TestFilter.h"

#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"

#include <memory>
#include <vector>

UNIT_TEST_SUITE(TestFilter)
{
    std::vector<core::string> Texts(std::initializer_list<char const*> texts)
    {
        std::vector<core::string> result;
        for (char const* text : texts)
            result.push_back(core::string(text));
        return result;
    }

    bool AlwaysIgnore()
    {
        return true;
    }

    bool NeverIgnore()
    {
        return false;
    }

    TEST(Constructor_LowercasesCategories_AndCategoryPrefixesMatchIgnoringCase)
    {
        TestFilter filter(Texts({ "UNIT", "Integration" }), Texts({}));
        CHECK(filter.IncludesCategory("unit"));
        CHECK(filter.IncludesCategory("Unit"));
        CHECK(filter.IncludesCategory("IntegrationSlow"));
        CHECK(!filter.IncludesCategory("Performance"));

        UnitTest::Test unitTest("A", "Suite", "Unit", "file", 1);
        UnitTest::Test slowTest("B", "Suite", "IntegrationSlow", "file", 1);
        CHECK(filter.Filter(&unitTest));
        CHECK(filter.Filter(&slowTest));
    }

    TEST(CategoryEntry_IsAPrefixOfTheTestsCategory)
    {
        TestFilter filter(Texts({ "int" }), Texts({}));
        CHECK(filter.IncludesCategory("Integration"));
        CHECK(!filter.IncludesCategory("in"));
    }

    TEST(EmptyCategoryList_PassesEveryCategory_AlsoTestsWithout)
    {
        TestFilter filter(Texts({}), Texts({}));
        UnitTest::Test stress("A", "Suite", "Stress", "file", 1);
        UnitTest::Test uncategorised("B", "Suite", "", "file", 1);
        CHECK(filter.Filter(&stress));
        CHECK(filter.Filter(&uncategorised));
    }

    TEST(TestWithoutCategory_PassesFilterAsUnit_ButSelectionRefusesIt)
    {
        TestFilter filter(Texts({ "unit" }), Texts({}));
        UnitTest::Test uncategorised("A", "Suite", "", "file", 1);
        CHECK(filter.Filter(&uncategorised));
        CHECK(!filter(&uncategorised));
        CHECK(filter.GetIgnoredTests().empty());

        TestFilter integrationOnly(Texts({ "integration" }), Texts({}));
        CHECK(!integrationOnly.Filter(&uncategorised));
    }

    TEST(NameFilters_MatchSuiteAndTestNames_IgnoringCase)
    {
        struct Case
        {
            char const* nameFilter;
            char const* suiteName;
            char const* testName;
            bool selected;
        };
        const Case cases[] = {
            { "math", "MathUtils", "Add", true },
            { "math", "Vector", "DoMath", true },
            { "math", "Vector", "Add", false },
            { "Vector.", "Vector3", "Add", true },
            { "Vector.", "Math", "VectorAdd", false },
            { ".Normalize", "Anything", "NormalizeZero", true },
            { ".Normalize", "Normalize", "Zero", false },
            { "Vector.Normal", "Vector3", "Normalized", true },
            { "Vector.Normal", "Vector3", "Length", false },
            { "Suite.", "MySuite", "Test", true },
            { ".", "Any", "Test", true },
            // The part after the first "." may hold more of them.
            { "a.b.c", "xa", "b.c", true },
            // Empty filter text: matches as an empty part of any name.
            { "", "Any", "Test", true },
        };
        for (Case const& testCase : cases)
        {
            TestFilter filter(Texts({}), Texts({ testCase.nameFilter }));
            UnitTest::Test test(testCase.testName, testCase.suiteName, "Unit", "file", 1);
            CHECK_EQUAL(testCase.selected, filter.Filter(&test));
        }
    }

    TEST(AnyOfSeveralNameFilters_Selects)
    {
        TestFilter filter(Texts({}), Texts({ "nothing", "vec" }));
        UnitTest::Test test("Add", "Vector", "Unit", "file", 1);
        CHECK(filter.Filter(&test));
    }

    TEST(TestNameWithControlByte_IsMatchedInItsEscapedForm)
    {
        UnitTest::Test test("Line\nBreak", "Suite", "Unit", "file", 1);
        TestFilter escaped(Texts({}), Texts({ ".line%0Abreak" }));
        TestFilter raw(Texts({}), Texts({ ".line\nbreak" }));
        CHECK(escaped.Filter(&test));
        CHECK(!raw.Filter(&test));
    }

    TEST(DisabledSuite_IsIgnored_AndRecordedWithoutReason)
    {
        TestFilter filter(Texts({}), Texts({}));
        UnitTest::Test test("Add", "DISABLED_Math", "Unit", "file", 7);
        CHECK(!filter(&test));
        CHECK_EQUAL(1u, filter.GetIgnoredTests().size());
        if (filter.GetIgnoredTests().size() == 1)
        {
            DisabledTestInfo const& info = filter.GetIgnoredTests()[0];
            CHECK_EQUAL(DisabledTestInfo::kReasonNone, info.reason);
            CHECK(info.reasonText.empty());
            CHECK_EQUAL(0, info.caseNumber);
            CHECK_EQUAL("Add", info.details.testName);
            CHECK_EQUAL(7, info.details.lineNumber);
        }
    }

    TEST(IgnoreRules_DecideTheRecordedReason)
    {
        struct Case
        {
            char const* testName;
            std::vector<UnitTest::TestAttribute const*> (*attributes)();
            bool ignored;
            int reason;
            char const* reasonText;
            int caseNumber;
        };
        const Case cases[] = {
            { "Plain", [] { return std::vector<UnitTest::TestAttribute const*>(); }, false, 0, "", 0 },
            { "DISABLED_Test", [] { return std::vector<UnitTest::TestAttribute const*>(); }, true, DisabledTestInfo::kReasonNone, "", 0 },
            { "Known", [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::KnownFailure(123, "flaky") }; }, true,
              DisabledTestInfo::kReasonKnownFailure, "flaky", 123 },
            { "Todo", [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::NotYetImplemented("todo") }; }, true,
              DisabledTestInfo::kReasonNotYetImplemented, "todo", 0 },
            { "Both",
              [] {
                  return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::KnownFailure(123, "flaky"),
                      new TestAttributes::NotYetImplemented("todo") };
              },
              true, DisabledTestInfo::kReasonNotYetImplemented, "todo", 123 },
            { "ConditionTrue", [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::ConditionalIgnore("no device", &AlwaysIgnore) }; },
              true, DisabledTestInfo::kReasonConditionalIgnore, "no device", 0 },
            { "ConditionFalse", [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::ConditionalIgnore("no device", &NeverIgnore) }; },
              false, 0, "", 0 },
            { "NoPredicate", [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::ConditionalIgnore("no device", nullptr) }; },
              false, 0, "", 0 },
            { "DISABLED_WithCondition",
              [] { return std::vector<UnitTest::TestAttribute const*>{ new TestAttributes::ConditionalIgnore("no device", &NeverIgnore) }; }, true,
              DisabledTestInfo::kReasonNone, "", 0 },
        };
        for (Case const& testCase : cases)
        {
            UnitTest::Test test(testCase.testName, "Suite", "Unit", "file", 1);
            test.m_attributes = testCase.attributes();
            TestFilter filter(Texts({}), Texts({}));
            CHECK_EQUAL(testCase.ignored, TestFilter::IsIgnored(&test));
            CHECK_EQUAL(!testCase.ignored, filter(&test));
            CHECK_EQUAL(testCase.ignored ? 1u : 0u, filter.GetIgnoredTests().size());
            if (filter.GetIgnoredTests().size() == 1)
            {
                DisabledTestInfo const& info = filter.GetIgnoredTests()[0];
                CHECK_EQUAL(testCase.reason, info.reason);
                CHECK_EQUAL(testCase.reasonText, info.reasonText);
                CHECK_EQUAL(testCase.caseNumber, info.caseNumber);
            }
        }
    }

    TEST(IgnoredTestOutsideTheSelection_IsNotRecorded)
    {
        TestFilter filter(Texts({ "stress" }), Texts({}));
        UnitTest::Test test("DISABLED_Test", "Suite", "Unit", "file", 1);
        CHECK(!filter(&test));
        CHECK(filter.GetIgnoredTests().empty());
    }

    TEST(SelectingAnIgnoredTestTwice_RecordsItTwice)
    {
        TestFilter filter(Texts({}), Texts({}));
        UnitTest::Test test("DISABLED_Test", "Suite", "Unit", "file", 1);
        filter(&test);
        filter(&test);
        CHECK_EQUAL(2u, filter.GetIgnoredTests().size());
    }

    TEST(ForcedRunOnly_PassesOnlyTestsWithRunPrefix)
    {
        TestFilter filter(Texts({}), Texts({}));
        UnitTest::Test plain("Test", "Suite", "Unit", "file", 1);
        UnitTest::Test forcedTest("RUN_Test", "Suite", "Unit", "file", 1);
        UnitTest::Test forcedSuite("Test", "RUN_Suite", "Unit", "file", 1);
        UnitTest::Test lowerCase("run_Test", "Suite", "Unit", "file", 1);
        CHECK(filter.Filter(&plain));
        filter.SetForcedRunOnly(true);
        CHECK(!filter.Filter(&plain));
        CHECK(filter.Filter(&forcedTest));
        CHECK(filter.Filter(&forcedSuite));
        CHECK(!filter.Filter(&lowerCase));
    }

    TEST(AddCategory_LowercasesAndAppends)
    {
        TestFilter filter(Texts({ "unit" }), Texts({}));
        filter.AddCategory("STRESS");
        CHECK(filter.IncludesCategory("Stress"));
        CHECK(filter.IncludesCategory("Unit"));
        filter.ClearCategories();
        CHECK(filter.IncludesCategory("Performance"));
    }
}

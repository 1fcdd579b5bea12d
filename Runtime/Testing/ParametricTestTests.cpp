#include "Runtime/Testing/ParametricTest.h"

#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <vector>

UNIT_TEST_SUITE(ParametricTesting)
{
    // An attribute of a kind the runner does not act on, to follow where
    // attributes end up.
    class MarkerAttribute : public TestAttributes::BaseAttribute
    {
    public:
        explicit MarkerAttribute(int marker_)
            : BaseAttribute(static_cast<Type>(100))
            , marker(marker_)
        {
        }

        MarkerAttribute* Clone() const override { return new MarkerAttribute(marker); }

        int const marker;
    };

    struct Unprintable
    {
        int value;
    };

    std::vector<UnitTest::Test const*> GeneratedTestsOf(char const* testNamePrefix)
    {
        std::vector<UnitTest::Test const*> tests;
        for (UnitTest::Test const* test = UnitTest::Test::GetTestList().GetFirstGeneratedTest(); test != nullptr; test = test->next)
        {
            if (strcmp(test->m_details.suiteName, "ParametricTesting") == 0 && strncmp(test->m_details.testName, testNamePrefix, strlen(testNamePrefix)) == 0)
                tests.push_back(test);
        }
        return tests;
    }

    std::vector<int> MarkersOf(UnitTest::Test const& test)
    {
        std::vector<int> markers;
        for (UnitTest::TestAttribute const* attribute : test.m_attributes)
            markers.push_back(static_cast<MarkerAttribute const*>(attribute)->marker);
        return markers;
    }

    void NamedAndUnnamedCases(Testing::TestCaseEmitter<int, double>& emitter)
    {
        emitter.WithName("First").WithValues(1, 2.5);
        emitter.WithValues(2, 0.5);
    }

    PARAMETRIC_TEST(CaseName_IsItsNameElseItsValues, NamedAndUnnamedCases, int count, double scale)
    {
        CHECK(count == 1 || count == 2);
        CHECK(scale > 0.0);
    }

    void TextCases(Testing::TestCaseEmitter<core::string>& emitter)
    {
        emitter.WithValues("plain text");
    }

    PARAMETRIC_TEST(CaseName_OfText_IsTheText, TextCases, core::string const& text)
    {
        CHECK_EQUAL("plain text", text);
    }

    void UnprintableCases(Testing::TestCaseEmitter<Unprintable>& emitter)
    {
        emitter.WithValues(Unprintable{ 7 });
    }

    PARAMETRIC_TEST(CaseName_OfUnprintableValue_SaysSo, UnprintableCases, Unprintable value)
    {
        CHECK_EQUAL(7, value.value);
    }

    void AttributedCases(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithAttributes(MarkerAttribute(2)).WithValues(0);
        emitter.WithValues(1);
    }

    PARAMETRIC_TEST_WITH_ATTRIBUTES(CaseAttributes_FollowTheTestsOwn, AttributedCases, (MarkerAttribute(1)), int index)
    {
        CHECK(index == 0 || index == 1);
    }

    void NoCases(Testing::TestCaseEmitter<int>&)
    {
    }

    PARAMETRIC_TEST(WithoutCases, NoCases, int)
    {
        CHECK(false);
    }

    // Every case runs on a fresh fixture and can reach its case.
    struct CountingFixture
    {
        int runs = 0;
    };

    void FixtureCases(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithValues(10);
        emitter.WithName("Twenty").WithValues(20);
    }

    PARAMETRIC_TEST_FIXTURE(CountingFixture, FixtureBody_RunsOnFreshFixture, FixtureCases, int value)
    {
        ++runs;
        CHECK_EQUAL(1, runs);
        CHECK_EQUAL(value, std::get<0>(m_TestCase.values));
    }

    TEST(Instances_AreNamedByCaseNameOrValues_InCaseOrder)
    {
        struct Expected
        {
            char const* prefix;
            std::vector<char const*> names;
        };
        const Expected expectations[] = {
            { "CaseName_IsItsNameElseItsValues", { "CaseName_IsItsNameElseItsValues(First)", "CaseName_IsItsNameElseItsValues(2, 0.500000)" } },
            { "CaseName_OfText_IsTheText", { "CaseName_OfText_IsTheText(plain text)" } },
            { "CaseName_OfUnprintableValue_SaysSo", { "CaseName_OfUnprintableValue_SaysSo(<cannot display value>)" } },
            { "FixtureBody_RunsOnFreshFixture", { "FixtureBody_RunsOnFreshFixture(10)", "FixtureBody_RunsOnFreshFixture(Twenty)" } },
            { "WithoutCases", {} },
        };
        for (Expected const& expected : expectations)
        {
            const std::vector<UnitTest::Test const*> tests = GeneratedTestsOf(expected.prefix);
            CHECK_EQUAL(expected.names.size(), tests.size());
            for (size_t i = 0; i < tests.size() && i < expected.names.size(); ++i)
                CHECK_EQUAL(expected.names[i], tests[i]->m_details.testName);
        }
    }

    TEST(Instances_TakeSuiteCategoryFileAndLineOfTheirTest)
    {
        const std::vector<UnitTest::Test const*> tests = GeneratedTestsOf("CaseName_IsItsNameElseItsValues");
        CHECK_EQUAL(2u, tests.size());
        for (UnitTest::Test const* test : tests)
        {
            CHECK_EQUAL(Testing::kUnitTestCategory, test->m_details.category);
            CHECK_EQUAL(__FILE__, test->m_details.filename);
            CHECK_EQUAL(parametricTestCaseName_IsItsNameElseItsValues.GetLine(), test->m_details.lineNumber);
        }
    }

    TEST(CaseAttributes_ComeAfterTheTestsOwn_AndOnlyOnTheirCase)
    {
        const std::vector<UnitTest::Test const*> tests = GeneratedTestsOf("CaseAttributes_FollowTheTestsOwn");
        CHECK_EQUAL(2u, tests.size());
        if (tests.size() != 2)
            return;
        const std::vector<int> first = MarkersOf(*tests[0]);
        const std::vector<int> second = MarkersOf(*tests[1]);
        CHECK_EQUAL(2u, first.size());
        CHECK_EQUAL(1u, second.size());
        if (first.size() == 2)
        {
            CHECK_EQUAL(1, first[0]);
            CHECK_EQUAL(2, first[1]);
        }
        if (second.size() == 1)
            CHECK_EQUAL(1, second[0]);
    }

    TEST(InstanceWithoutAttributes_HasEmptyAttributeList)
    {
        const std::vector<UnitTest::Test const*> tests = GeneratedTestsOf("CaseName_IsItsNameElseItsValues");
        for (UnitTest::Test const* test : tests)
            CHECK(test->m_attributes.empty());
    }

    TEST(ParametricTests_AreListedNewestFirst)
    {
        std::vector<Testing::ParametricTestBase const*> ofThisSuite;
        for (Testing::ParametricTestBase const* test = Testing::ParametricTestBase::GetFirstParametricTest(); test != nullptr; test = test->GetNext())
        {
            if (strcmp(test->GetSuiteName(), "ParametricTesting") == 0)
                ofThisSuite.push_back(test);
        }
        CHECK_EQUAL(6u, ofThisSuite.size());
        if (ofThisSuite.size() == 6)
        {
            CHECK_EQUAL("FixtureBody_RunsOnFreshFixture", ofThisSuite.front()->GetTestName());
            CHECK_EQUAL("CaseName_IsItsNameElseItsValues", ofThisSuite.back()->GetTestName());
        }
    }
}

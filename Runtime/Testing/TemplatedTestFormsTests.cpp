#include "Runtime/Testing/TemplatedTest.h"

#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>
#include <vector>

// The fixture and parametric forms of templated tests, over the engine's
// growable array of two element types.
UNIT_TEST_SUITE(TemplatedTestForms)
{
    template<typename T>
    struct EmptyContainerFixture
    {
        T container;
    };

    TEMPLATED_TEST_FIXTURE(EmptyContainerFixture<T>, Fixture_StartsEmpty, dynamic_array<int>, dynamic_array<float>)
    {
        CHECK_EQUAL(0u, this->container.size());
    }

    void ValueCases(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithValues(0);
        emitter.WithValues(1);
    }

    TEMPLATED_PARAMETRIC_TEST(Parametric_PushBackKeepsValue, ValueCases, (int value), dynamic_array<int>, dynamic_array<float>)
    {
        T container;
        container.push_back(static_cast<typename T::value_type>(value));
        CHECK_EQUAL(1u, container.size());
        CHECK_EQUAL(value, container[0]);
    }

    template<typename T>
    struct FilledContainerFixture
    {
        FilledContainerFixture() { container.push_back(5); }
        T container;
    };

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(FilledContainerFixture<T>, ParametricFixture_AppendsAfterFixtureValue, ValueCases, (int value),
        dynamic_array<int>, dynamic_array<float>)
    {
        this->container.push_back(static_cast<typename T::value_type>(value));
        CHECK_EQUAL(2u, this->container.size());
        CHECK_EQUAL(5, this->container[0]);
        CHECK_EQUAL(value, this->container[1]);
        CHECK_EQUAL(value, std::get<0>(this->m_TestCase.values));
    }

    TEST(Registrators_OfEveryFormAndType_Exist)
    {
        CHECK_NOT_NULL(&(TestFixture_StartsEmptyRegistrator<TemplatedTestRegistrator<TestFixture_StartsEmpty<dynamic_array<int> > >, dynamic_array<int> >::instance));
        CHECK_NOT_NULL(&(TestParametric_PushBackKeepsValueRegistrator<ParametricTestRegistrator<TestParametric_PushBackKeepsValue<dynamic_array<float> > >, dynamic_array<float> >::instance));
        CHECK_NOT_NULL(&(TestParametricFixture_AppendsAfterFixtureValueRegistrator<TestParametricFixture_AppendsAfterFixtureValue<dynamic_array<int> >::Registrator, dynamic_array<int> >::instance));
    }

    TEST(ParametricFixtureRegistrator_KeepsFixtureNameAsWritten)
    {
        CHECK_EQUAL("FilledContainerFixture<T>",
            (TestParametricFixture_AppendsAfterFixtureValueRegistrator<TestParametricFixture_AppendsAfterFixtureValue<dynamic_array<int> >::Registrator, dynamic_array<int> >::instance.GetFixtureName()));
    }

    TEST(ParametricInstances_AreNamedByTypeThenCase_InTypeListOrder)
    {
        std::vector<char const*> names;
        for (UnitTest::Test const* test = UnitTest::Test::GetTestList().GetFirstGeneratedTest(); test != nullptr; test = test->next)
        {
            if (strcmp(test->m_details.suiteName, "TemplatedTestForms") == 0)
                names.push_back(test->m_details.testName);
        }

        // Parametric tests create their instances newest registration first.
        char const* const expected[] = {
            "ParametricFixture_AppendsAfterFixtureValue<dynamic_array<float>>(0)",
            "ParametricFixture_AppendsAfterFixtureValue<dynamic_array<float>>(1)",
            "ParametricFixture_AppendsAfterFixtureValue<dynamic_array<int>>(0)",
            "ParametricFixture_AppendsAfterFixtureValue<dynamic_array<int>>(1)",
            "Parametric_PushBackKeepsValue<dynamic_array<float>>(0)",
            "Parametric_PushBackKeepsValue<dynamic_array<float>>(1)",
            "Parametric_PushBackKeepsValue<dynamic_array<int>>(0)",
            "Parametric_PushBackKeepsValue<dynamic_array<int>>(1)",
        };
        CHECK_EQUAL(sizeof(expected) / sizeof(expected[0]), names.size());
        for (size_t i = 0; i < names.size() && i < sizeof(expected) / sizeof(expected[0]); ++i)
            CHECK_EQUAL(expected[i], names[i]);
    }
}

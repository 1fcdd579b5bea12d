#pragma once

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestAttribute.h"
#include "External/UnitTest++/src/TestFactory.h"
#include "External/UnitTest++/src/TestList.h"
#include "External/UnitTest++/src/TestSuite.h"

#include <vector>

namespace UnitTest
{
    namespace detail
    {
        inline void AppendAttributes(std::vector<TestAttribute const*>&)
        {
        }

        // Each attribute is written as a temporary in the test's definition;
        // the test gets its own heap copy, which it deletes.
        template<typename Attribute, typename... Others>
        void AppendAttributes(std::vector<TestAttribute const*>& attributes, Attribute const& attribute, Others const&... others)
        {
            attributes.push_back(new Attribute(attribute));
            AppendAttributes(attributes, others...);
        }
    }
}

// The pieces every test definition expands to: the class "Test" + Name, the
// create function "CreateTest" + Name (which also appends the attributes, the
// statement AddAttributes run on the new object `test`), the factory record
// "test" + Name + "Factory" and the adder "adder" + Name that registers it.
#define UNITTEST_IMPL_TEST(Name, List, AddAttributes)                                                                  \
    class Test##Name : public ::UnitTest::Test                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        Test##Name()                                                                                                   \
            : ::UnitTest::Test(#Name, UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__) \
        {                                                                                                              \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        void RunImpl() const override;                                                                                 \
    };                                                                                                                 \
    static ::UnitTest::Test* CreateTest##Name(void*)                                                                   \
    {                                                                                                                  \
        Test##Name* test = new Test##Name;                                                                             \
        AddAttributes;                                                                                                 \
        return test;                                                                                                   \
    }                                                                                                                  \
    static ::UnitTest::TestFactory test##Name##Factory = { &CreateTest##Name, nullptr, nullptr };                      \
    static ::UnitTest::ListAdder adder##Name(List, &test##Name##Factory);                                              \
    void Test##Name::RunImpl() const

// A fixture test builds a fresh fixture object (set-up is its constructor)
// around the body, which runs as a member of it, and destroys it afterwards.
#define UNITTEST_IMPL_TEST_FIXTURE(Fixture, Name, List, AddAttributes)                                                 \
    class Test##Name##Helper : public Fixture                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        void RunImpl();                                                                                                \
    };                                                                                                                 \
    class Test##Name : public ::UnitTest::Test                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        Test##Name()                                                                                                   \
            : ::UnitTest::Test(#Name, UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__) \
        {                                                                                                              \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        void RunImpl() const override                                                                                  \
        {                                                                                                              \
            Test##Name##Helper fixtureHelper;                                                                          \
            /* The fixture's construction may have run checks of its own. */                                          \
            *::UnitTest::CurrentTest::Details() = &m_details;                                                          \
            fixtureHelper.RunImpl();                                                                                   \
        }                                                                                                              \
    };                                                                                                                 \
    static ::UnitTest::Test* CreateTest##Name(void*)                                                                   \
    {                                                                                                                  \
        Test##Name* test = new Test##Name;                                                                             \
        AddAttributes;                                                                                                 \
        return test;                                                                                                   \
    }                                                                                                                  \
    static ::UnitTest::TestFactory test##Name##Factory = { &CreateTest##Name, nullptr, nullptr };                      \
    static ::UnitTest::ListAdder adder##Name(List, &test##Name##Factory);                                              \
    void Test##Name##Helper::RunImpl()

#define TEST_EX(Name, List) UNITTEST_IMPL_TEST(Name, List, (void)test)
#define TEST(Name) TEST_EX(Name, ::UnitTest::Test::GetTestList())

#define TEST_FIXTURE_EX(Fixture, Name, List) UNITTEST_IMPL_TEST_FIXTURE(Fixture, Name, List, (void)test)
#define TEST_FIXTURE(Fixture, Name) TEST_FIXTURE_EX(Fixture, Name, ::UnitTest::Test::GetTestList())

// The attributes are constructor expressions of attribute classes, e.g.
// TEST_WITH_ATTRIBUTES(Name, TestAttributes::KnownFailure(1234, "Unstable on Linux")).
#define TEST_WITH_ATTRIBUTES(Name, ...) \
    UNITTEST_IMPL_TEST(Name, ::UnitTest::Test::GetTestList(), ::UnitTest::detail::AppendAttributes(test->m_attributes, __VA_ARGS__))
#define TEST_FIXTURE_WITH_ATTRIBUTES(Fixture, Name, ...)                            \
    UNITTEST_IMPL_TEST_FIXTURE(Fixture, Name, ::UnitTest::Test::GetTestList(),      \
                               ::UnitTest::detail::AppendAttributes(test->m_attributes, __VA_ARGS__))

#pragma once
// What identifies each factory test of a test list, read by creating every
// test once. A test process filters the whole list by name, file and category
// several times (once per category, for the column widths and again for the
// run); with the index those passes need no test objects, and only the tests
// a filter leaves are created.

#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestFactory.h"
#include "External/UnitTest++/src/TestList.h"

#include <vector>

namespace Testing
{
    struct RegisteredFactoryTest
    {
        RegisteredFactoryTest(UnitTest::TestFactory const* factory_, UnitTest::TestDetails const& details_);

        UnitTest::TestFactory const* factory;
        // The test's static texts and line, without its attribute list,
        // which lives only as long as a test object.
        UnitTest::TestDetails details;
    };

    class RegisteredTestIndex
    {
    public:
        explicit RegisteredTestIndex(UnitTest::TestList const& list);
        RegisteredTestIndex(RegisteredTestIndex const&) = delete;
        RegisteredTestIndex& operator=(RegisteredTestIndex const&) = delete;

        UnitTest::TestList const& GetList() const { return m_List; }

        // In chain order, tests whose factory makes none left out. Factories
        // are only ever appended, so each call indexes just those added since.
        std::vector<RegisteredFactoryTest> const& GetFactoryTests();

        // Visits what identifies every test, in the order the runner walks
        // the list, without creating any.
        template<typename Visitor>
        void ForEachTestDetails(Visitor&& visit)
        {
            for (RegisteredFactoryTest const& entry : GetFactoryTests())
                visit(entry.details);
            for (UnitTest::Test const* test = m_List.GetFirstGeneratedTest(); test != nullptr; test = test->next)
                visit(test->m_details);
        }

        // Visits, in the order the runner walks the list, each test whose
        // details the predicate accepts: a factory's test is created for the
        // visit and deleted after it; generated tests are visited in place.
        template<typename DetailsPredicate, typename Visitor>
        void ForEachTestWhere(DetailsPredicate&& accepts, Visitor&& visit)
        {
            for (RegisteredFactoryTest const& entry : GetFactoryTests())
            {
                if (!accepts(entry.details))
                    continue;
                UnitTest::Test* const test = entry.factory->create(entry.factory->userParam);
                if (test == nullptr)
                    continue;
                visit(static_cast<UnitTest::Test const&>(*test));
                delete test;
            }
            for (UnitTest::Test const* test = m_List.GetFirstGeneratedTest(); test != nullptr; test = test->next)
            {
                if (accepts(test->m_details))
                    visit(*test);
            }
        }

    private:
        UnitTest::TestList const& m_List;
        std::vector<RegisteredFactoryTest> m_FactoryTests;
        // The last factory indexed; the next update starts after it.
        UnitTest::TestFactory const* m_LastIndexedFactory;
    };

    // The index of the process-wide test list, made on first use.
    RegisteredTestIndex& GetRegisteredTestIndex();
    void ReleaseRegisteredTestIndex();

    // A test list for the runner's walk: the factory tests whose details the
    // predicate accepts, then every generated test of the indexed list. The
    // generated tests stay that list's: this one only starts its chain at the
    // first of them, and is never appended to or cleaned up.
    class RegisteredTestSelection
    {
    public:
        template<typename DetailsPredicate>
        RegisteredTestSelection(RegisteredTestIndex& index, DetailsPredicate&& accepts)
        {
            for (RegisteredFactoryTest const& entry : index.GetFactoryTests())
            {
                if (accepts(entry.details))
                    m_Factories.push_back(UnitTest::TestFactory{ entry.factory->create, entry.factory->userParam, nullptr });
            }
            Link(index.GetList());
        }

        RegisteredTestSelection(RegisteredTestSelection const&) = delete;
        RegisteredTestSelection& operator=(RegisteredTestSelection const&) = delete;

        UnitTest::TestList const& GetList() const { return m_List; }

    private:
        void Link(UnitTest::TestList const& indexed);

        std::vector<UnitTest::TestFactory> m_Factories;
        UnitTest::TestList m_List;
    };
}

#include "Runtime/Testing/RegisteredTestIndex.h"

namespace Testing
{
    namespace
    {
        RegisteredTestIndex* gRegisteredTestIndex = nullptr;
    }

    RegisteredFactoryTest::RegisteredFactoryTest(UnitTest::TestFactory const* factory_, UnitTest::TestDetails const& details_)
        : factory(factory_)
        , details(details_.testName, details_.suiteName, details_.category, details_.filename, details_.lineNumber)
    {
    }

    RegisteredTestIndex::RegisteredTestIndex(UnitTest::TestList const& list)
        : m_List(list)
        , m_LastIndexedFactory(nullptr)
    {
    }

    std::vector<RegisteredFactoryTest> const& RegisteredTestIndex::GetFactoryTests()
    {
        UnitTest::TestFactory const* factory = m_LastIndexedFactory != nullptr ? m_LastIndexedFactory->next : m_List.GetFirstFactory();
        for (; factory != nullptr; factory = factory->next)
        {
            m_LastIndexedFactory = factory;
            UnitTest::Test* const test = factory->create(factory->userParam);
            if (test == nullptr)
                continue;
            m_FactoryTests.emplace_back(factory, test->m_details);
            delete test;
        }
        return m_FactoryTests;
    }

    RegisteredTestIndex& GetRegisteredTestIndex()
    {
        if (gRegisteredTestIndex == nullptr)
            gRegisteredTestIndex = new RegisteredTestIndex(UnitTest::Test::GetTestList());
        return *gRegisteredTestIndex;
    }

    void ReleaseRegisteredTestIndex()
    {
        delete gRegisteredTestIndex;
        gRegisteredTestIndex = nullptr;
    }

    void RegisteredTestSelection::Link(UnitTest::TestList const& indexed)
    {
        for (UnitTest::TestFactory& factory : m_Factories)
            m_List.AddTestFactory(&factory);
        if (UnitTest::Test* const firstGenerated = indexed.GetFirstGeneratedTest())
            m_List.AddProcedurallyGeneratedTest(firstGenerated);
    }
}

#include "External/UnitTest++/src/TestList.h"

#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestFactory.h"

namespace UnitTest
{
    void TestList::AddTestFactory(TestFactory* factory)
    {
        if (m_lastFactory == nullptr)
            m_firstFactory = factory;
        else
            m_lastFactory->next = factory;
        m_lastFactory = factory;
    }

    void TestList::AddProcedurallyGeneratedTest(Test* test)
    {
        if (m_lastTest == nullptr)
            m_firstTest = test;
        else
            m_lastTest->next = test;
        m_lastTest = test;
    }

    void TestList::CleanupProcedurallyGeneratedTests()
    {
        Test* test = m_firstTest;
        while (test != nullptr)
        {
            Test* const following = test->next;
            delete test;
            test = following;
        }
        m_firstTest = nullptr;
        m_lastTest = nullptr;
    }

    bool TestList::IsEmpty() const
    {
        return m_firstTest == nullptr && m_firstFactory == nullptr;
    }

    ListAdder::ListAdder(TestList& list, TestFactory* factory)
    {
        list.AddTestFactory(factory);
    }
}

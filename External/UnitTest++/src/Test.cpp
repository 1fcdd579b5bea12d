#include "External/UnitTest++/src/Test.h"

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/TestAttribute.h"
#include "External/UnitTest++/src/TestList.h"

namespace UnitTest
{
    namespace
    {
        // Lets CleanupTestList tell whether anybody ever asked for the list.
        bool s_TestListCreated = false;
    }

    Test::Test(char const* testName, char const* suiteName, char const* category, char const* filename, int lineNumber)
        : m_details(testName, suiteName, category, filename, lineNumber, &m_attributes)
        , next(nullptr)
    {
    }

    Test::~Test()
    {
        for (TestAttribute const* attribute : m_attributes)
            delete attribute;
    }

    void Test::Run() const
    {
        *CurrentTest::Details() = &m_details;
        RunImpl();
    }

    void Test::RunImpl() const
    {
    }

    TestList& Test::GetTestList()
    {
        static TestList s_TestList;
        s_TestListCreated = true;
        return s_TestList;
    }

    void Test::CleanupTestList()
    {
        if (s_TestListCreated)
            GetTestList().CleanupProcedurallyGeneratedTests();
    }
}

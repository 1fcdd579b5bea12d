#include "Runtime/Testing/ParametricTest.h"

#include "External/UnitTest++/src/TestList.h"
#include "Runtime/Allocator/MemoryMacros.h"

#include <string.h>

namespace Testing
{
    ParametricTestBase::ParametricTestBase(char const* testName, char const* suiteName, char const* category, char const* fileName, int line)
        : ParametricTestBase(DeferRegistration())
    {
        Register(testName, suiteName, category, fileName, line);
    }

    void ParametricTestBase::Register(char const* testName, char const* suiteName, char const* category, char const* fileName, int line)
    {
        m_TestName = testName;
        m_SuiteName = suiteName;
        m_Category = category;
        m_FileName = fileName;
        m_Line = line;
        ParametricTestBase*& head = GetFirstParametricTest();
        m_Next = head;
        head = this;
    }

    ParametricTestBase::~ParametricTestBase()
    {
        for (ParametricTestBase** link = &GetFirstParametricTest(); *link != nullptr; link = &(*link)->m_Next)
        {
            if (*link == this)
            {
                *link = m_Next;
                break;
            }
        }

        while (m_StoredNames != nullptr)
        {
            StoredName* const following = m_StoredNames->next;
            free_alloc_internal(m_StoredNames, kMemTest);
            m_StoredNames = following;
        }
    }

    ParametricTestBase*& ParametricTestBase::GetFirstParametricTest()
    {
        // Constant-initialised, so registrations from any static constructor find it.
        static ParametricTestBase* s_FirstParametricTest = nullptr;
        return s_FirstParametricTest;
    }

    void ParametricTestBase::CreateAllTestInstances()
    {
        for (ParametricTestBase* test = GetFirstParametricTest(); test != nullptr; test = test->m_Next)
            test->CreateTestInstances();
    }

    void ParametricTestBase::AddTestInstance(UnitTest::Test* test)
    {
        UnitTest::Test::GetTestList().AddProcedurallyGeneratedTest(test);
    }

    char const* ParametricTestBase::BuildAndStoreTestName(core::string const& caseName)
    {
        const size_t testNameLength = strlen(m_TestName);
        const size_t length = testNameLength + 1 + caseName.size() + 1;
        StoredName* const stored = static_cast<StoredName*>(
            malloc_internal(offsetof(StoredName, text) + length + 1, alignof(StoredName), kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
        char* text = stored->text;
        memcpy(text, m_TestName, testNameLength);
        text += testNameLength;
        *text++ = '(';
        memcpy(text, caseName.data(), caseName.size());
        text += caseName.size();
        *text++ = ')';
        *text = '\0';

        stored->next = m_StoredNames;
        m_StoredNames = stored;
        return stored->text;
    }

    TestCaseEmitterBase::TestCaseEmitterBase()
    {
    }

    TestCaseEmitterBase::~TestCaseEmitterBase()
    {
        Reset();
    }

    void TestCaseEmitterBase::Reset()
    {
        m_Name.clear();
        for (UnitTest::TestAttribute const* attribute : m_Attributes)
            delete attribute;
        m_Attributes.clear();
    }

    void TestCaseEmitterBase::TakePendingCase(TestCaseBase& testCase)
    {
        testCase.name.assign(m_Name);
        testCase.attributes.swap(m_Attributes);
        m_Attributes.clear();
    }
}

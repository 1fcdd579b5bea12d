#pragma once

namespace UnitTest
{
    class Test;
    struct TestFactory;

    // Two chains: factories of registered tests, and tests generated at run
    // time, which the list owns until CleanupProcedurallyGeneratedTests.
    class TestList
    {
    public:
        // constexpr so file-scope lists exist before the tests that register into them.
        constexpr TestList()
            : m_firstTest(nullptr)
            , m_lastTest(nullptr)
            , m_firstFactory(nullptr)
            , m_lastFactory(nullptr)
        {
        }

        // Both expect the appended element's own link to be null already.
        void AddTestFactory(TestFactory* factory);
        void AddProcedurallyGeneratedTest(Test* test);

        void CleanupProcedurallyGeneratedTests();
        bool IsEmpty() const;

        TestFactory const* GetFirstFactory() const { return m_firstFactory; }
        Test* GetFirstGeneratedTest() const { return m_firstTest; }

    private:
        Test* m_firstTest;
        Test* m_lastTest;
        TestFactory* m_firstFactory;
        TestFactory* m_lastFactory;
    };

    // Static registrar: constructing one appends a factory to a list.
    class ListAdder
    {
    public:
        ListAdder(TestList& list, TestFactory* factory);
    };
}

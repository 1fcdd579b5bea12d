#pragma once

#include "External/UnitTest++/src/TestDetails.h"

#include <vector>

namespace UnitTest
{
    class TestAttribute;
    class TestList;

    // Base of every test. The body is RunImpl; Run makes the test current first.
    class Test
    {
    public:
        explicit Test(char const* testName, char const* suiteName = "DefaultSuite", char const* category = "",
                      char const* filename = "", int lineNumber = 0);
        virtual ~Test();

        void Run() const;

        // The process-wide list every registered test joins during static
        // initialisation; created empty on first use.
        static TestList& GetTestList();
        // Releases the generated tests of the process-wide list, if it exists.
        static void CleanupTestList();

        // Points at m_attributes.
        TestDetails const m_details;
        // Link of the generated-test chain; tests made by factories leave it null.
        Test* next;
        // Owned: each attribute is deleted with the test.
        std::vector<TestAttribute const*> m_attributes;

    private:
        virtual void RunImpl() const;

        Test(Test const&) = delete;
        Test& operator=(Test const&) = delete;
    };
}

#pragma once

#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestFactory.h"
#include "External/UnitTest++/src/TestList.h"

namespace UnitTest
{
    class TestReporter;
    class TestResults;
    class TimerImplPosix;

    // Runs tests one at a time against a reporter and times them. The run
    // timer starts at construction, so the summary covers list walking and
    // test creation too.
    class TestRunner
    {
    public:
        explicit TestRunner(TestReporter& reporter);
        ~TestRunner();

        // Runs every test of the list that is in the suite (any suite when
        // suiteName is null) and that the predicate, any callable taking a
        // Test const*, accepts. Factory tests first, each created and deleted
        // here, then the generated tests. Returns the run's failure count.
        template<typename Predicate>
        int RunMatchingTests(TestList const& list, char const* suiteName, Predicate&& predicate);

        void RunTest(TestResults* results, Test const* test) const;
        bool IsTestInSuite(Test const* test, char const* suiteName) const;

        // Sends the summary to the reporter; returns the failure count.
        int Finish() const;

    private:
        TestRunner(TestRunner const&) = delete;
        TestRunner& operator=(TestRunner const&) = delete;

        TestReporter* m_reporter;
        TestResults* m_results;
        TimerImplPosix* m_timer;
    };

    template<typename Predicate>
    int TestRunner::RunMatchingTests(TestList const& list, char const* suiteName, Predicate&& predicate)
    {
        for (TestFactory const* factory = list.GetFirstFactory(); factory != nullptr; factory = factory->next)
        {
            Test* const test = factory->create(factory->userParam);
            if (test == nullptr)
                continue;
            if (IsTestInSuite(test, suiteName) && predicate(static_cast<Test const*>(test)))
                RunTest(m_results, test);
            delete test;
        }

        for (Test const* test = list.GetFirstGeneratedTest(); test != nullptr; test = test->next)
        {
            if (IsTestInSuite(test, suiteName) && predicate(test))
                RunTest(m_results, test);
        }

        return Finish();
    }
}

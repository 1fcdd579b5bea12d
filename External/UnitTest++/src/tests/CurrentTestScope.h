#pragma once
// Points the current-test slots elsewhere for a scope and restores them after,
// so checks made inside report into a results object of the test's own.

#include "External/UnitTest++/src/CurrentTest.h"

class CurrentTestScope
{
public:
    // Only saves the slots.
    CurrentTestScope()
        : m_savedResults(*UnitTest::CurrentTest::Results())
        , m_savedDetails(*UnitTest::CurrentTest::Details())
    {
    }

    explicit CurrentTestScope(UnitTest::TestResults& results)
        : CurrentTestScope()
    {
        *UnitTest::CurrentTest::Results() = &results;
    }

    CurrentTestScope(UnitTest::TestResults& results, UnitTest::TestDetails const& details)
        : CurrentTestScope()
    {
        *UnitTest::CurrentTest::Results() = &results;
        *UnitTest::CurrentTest::Details() = &details;
    }

    ~CurrentTestScope()
    {
        *UnitTest::CurrentTest::Results() = m_savedResults;
        *UnitTest::CurrentTest::Details() = m_savedDetails;
    }

private:
    CurrentTestScope(CurrentTestScope const&) = delete;
    CurrentTestScope& operator=(CurrentTestScope const&) = delete;

    UnitTest::TestResults* const m_savedResults;
    UnitTest::TestDetails const* const m_savedDetails;
};

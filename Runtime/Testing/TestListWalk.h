#pragma once
// Visits every test of the process-wide list in the order the runner sees
// them: each factory's test (created for the visit and deleted after it), then
// every procedurally generated test.

#include "External/UnitTest++/src/UnitTest++.h"

template<typename Visitor>
void ForEachTestInList(const UnitTest::TestList& list, Visitor&& visit)
{
    for (const UnitTest::TestFactory* factory = list.GetFirstFactory(); factory != nullptr; factory = factory->next)
    {
        UnitTest::Test* test = factory->create(factory->userParam);
        if (test == nullptr)
            continue;
        visit(static_cast<const UnitTest::Test&>(*test));
        delete test;
    }
    for (const UnitTest::Test* test = list.GetFirstGeneratedTest(); test != nullptr; test = test->next)
        visit(*test);
}

template<typename Visitor>
void ForEachRegisteredTest(Visitor&& visit)
{
    ForEachTestInList(UnitTest::Test::GetTestList(), visit);
}

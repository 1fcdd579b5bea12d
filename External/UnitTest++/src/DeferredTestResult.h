#pragma once

#include "External/UnitTest++/src/TestProperty.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace UnitTest
{
    // Everything a summary writer needs to know about one test, kept after
    // the test's own objects are gone.
    struct DeferredTestResult
    {
        // Line number of the failing check and the failure text.
        typedef std::pair<int, std::string> Failure;
        typedef std::vector<Failure> FailureList;
        typedef std::map<std::string, TestProperty> PropertyMap;

        DeferredTestResult(char const* suiteName, char const* testName);

        std::string suiteName;
        std::string testName;
        // File of the latest failure; every failure of the test is written with it.
        std::string failureFile;
        PropertyMap properties;
        FailureList failures;
        float timeElapsed;
        bool failed;
    };
}

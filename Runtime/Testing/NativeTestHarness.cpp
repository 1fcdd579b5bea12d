#include "Runtime/Testing/NativeTestHarness.h"

#include "External/UnitTest++/src/UnitTest++.h"
#include "Runtime/Testing/HarnessCommandLine.h"
#include "Runtime/Testing/HarnessConsoleReporter.h"
#include "Runtime/Testing/HarnessTestSelection.h"
#include "Runtime/Testing/HarnessWatchdog.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Testing/TestListWalk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
    const char* const kKnownOptions[] = {
        "runNativeTests", "listNativeTests", "nativeTestsCategory", "nativeTestsSummaryOnly",
        "nativeTestsSourcePrefix", "nativeTestsRequireTests", "nativeTestsTimeout", "nativeTestsSuiteCounts", nullptr
    };

    const char kNoCategoryMessage[] =
        "DOES NOT HAVE AN ASSOCIATED SUITE, PLEASE USE A SPECIFIC SUITE e.g. UNIT_TEST_SUITE, INTEGRATION_TEST_SUITE, etc.";

    // Stands in for a selected test registered without a category, so that it
    // fails loudly instead of being skipped.
    class NoCategoryTest : public UnitTest::Test
    {
    public:
        explicit NoCategoryTest(const UnitTest::TestDetails& wrapped)
            : UnitTest::Test(wrapped.testName, wrapped.suiteName, Testing::kUnitTestCategory, wrapped.filename, wrapped.lineNumber)
        {
        }

        void RunImpl() const override
        {
            (*UnitTest::CurrentTest::Results())->OnTestFailure(m_details, kNoCategoryMessage);
        }
    };

    // Categories as the player's runner picks them: those given, else every
    // category except Performance and Stress when no name filter narrows the run.
    std::vector<std::string> ChooseCategories(const HarnessCommandLine& commandLine, const std::vector<std::string>& nameFilters)
    {
        std::vector<std::string> categories = commandLine.Values("nativeTestsCategory");
        if (!categories.empty())
            return categories;
        for (const char* category : Testing::gAllTestCategories)
        {
            const std::string name = category;
            if (nameFilters.empty() && (name == Testing::kPerformanceTestCategory || name == Testing::kStressTestCategory))
                continue;
            categories.push_back(HarnessTestSelection::ToLower(name));
        }
        return categories;
    }

    int ListTests(HarnessTestSelection& selection, const std::vector<std::string>& categories)
    {
        int count = 0;
        for (const std::string& category : categories)
        {
            printf("--------- %s Tests:\n", category.c_str());
            selection.SetCategory(category);
            std::string lastFile;
            ForEachRegisteredTest([&](const UnitTest::Test& test) {
                if (!selection.Accepts(test))
                    return;
                const UnitTest::TestDetails& details = test.m_details;
                if (lastFile != details.filename)
                {
                    lastFile = details.filename;
                    printf("  %s\n", details.filename);
                }
                printf("\t[%s] %s\n", details.suiteName, details.testName);
                ++count;
            });
            printf("%i test%s\n", count, count == 1 ? "" : "s");
        }
        return 0;
    }

    // Every registered test, whatever its category, counted per suite: the
    // registration check compares this with the checked-in list, so a suite
    // whose source was dropped from the build cannot vanish unnoticed.
    int PrintSuiteCounts()
    {
        std::map<std::string, int> counts;
        ForEachRegisteredTest([&](const UnitTest::Test& test) { ++counts[test.m_details.suiteName]; });
        for (const auto& entry : counts)
            printf("%s %d\n", entry.first.c_str(), entry.second);
        return 0;
    }

    struct CategoryRunResult
    {
        int testsRun;
        int failedTests;
    };

    CategoryRunResult RunCategory(HarnessTestSelection& selection, bool summaryOnly, HarnessWatchdog& watchdog)
    {
        HarnessConsoleReporter reporter(summaryOnly, watchdog);

        size_t longestSuite = 0;
        size_t longestName = 0;
        std::vector<UnitTest::Test*> wrappers;
        ForEachRegisteredTest([&](const UnitTest::Test& test) {
            if (!selection.Filter(test))
                return;
            longestSuite = std::max(longestSuite, strlen(test.m_details.suiteName));
            longestName = std::max(longestName, strlen(test.m_details.testName));
            if (!HarnessTestSelection::HasValidCategory(test))
                wrappers.push_back(new NoCategoryTest(test.m_details));
        });
        for (UnitTest::Test* wrapper : wrappers)
            UnitTest::Test::GetTestList().AddProcedurallyGeneratedTest(wrapper);
        reporter.SetColumnWidths(static_cast<int>(longestSuite + 4), static_cast<int>(longestSuite + 4 + longestName + 4));

        UnitTest::TestRunner runner(reporter);
        runner.RunMatchingTests(UnitTest::Test::GetTestList(), nullptr, [&](const UnitTest::Test* test) { return selection.Accepts(*test); });
        return CategoryRunResult{reporter.GetTestsRun(), reporter.GetFailedTestCount()};
    }
}

int RunNativeTestHarness(int argc, const char* const* argv)
{
    const HarnessCommandLine commandLine(argc, argv);

    const std::vector<std::string> unknown = commandLine.UnknownOptions(kKnownOptions);
    if (!unknown.empty())
    {
        for (const std::string& option : unknown)
            fprintf(stderr, "NativeTests: unknown option -%s\n", option.c_str());
        return 2;
    }

    if (commandLine.Has("nativeTestsSuiteCounts"))
        return PrintSuiteCounts();

    const bool list = commandLine.Has("listNativeTests");
    // Without any switch the executable runs the default selection.
    const bool run = commandLine.Has("runNativeTests") || !list;
    const std::vector<std::string> nameFilters = commandLine.Values(commandLine.Has("runNativeTests") ? "runNativeTests" : "listNativeTests");
    const std::vector<std::string> categories = ChooseCategories(commandLine, nameFilters);

    HarnessTestSelection selection(nameFilters, commandLine.FirstValue("nativeTestsSourcePrefix", ""));

    if (list)
        ListTests(selection, categories);

    if (!run)
        return 0;

    const int timeoutSeconds = atoi(commandLine.FirstValue("nativeTestsTimeout", "300").c_str());
    HarnessWatchdog watchdog(timeoutSeconds > 0 ? timeoutSeconds : 300);

    const bool summaryOnly = commandLine.Has("nativeTestsSummaryOnly");
    int testsRun = 0;
    int failedTests = 0;
    for (const std::string& category : categories)
    {
        printf("--------- %s Tests:\n", category.c_str());
        selection.SetCategory(category);
        const CategoryRunResult result = RunCategory(selection, summaryOnly, watchdog);
        testsRun += result.testsRun;
        failedTests += result.failedTests;
    }
    UnitTest::Test::CleanupTestList();

    if (failedTests != 0)
        printf("%i failures!\n", failedTests);
    else
        printf("All OK\n");

    if (testsRun == 0 && commandLine.Has("nativeTestsRequireTests"))
    {
        fprintf(stderr, "NativeTests: no test matched the selection\n");
        return 1;
    }
    return failedTests != 0 ? 1 : 0;
}

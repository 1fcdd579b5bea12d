#include "Runtime/Testing/NativeTestHarness.h"

#include "External/UnitTest++/src/UnitTest++.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Testing/ConsoleTestReporter.h"
#include "Runtime/Testing/HarnessWatchdog.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Testing/TestFilter.h"
#include "Runtime/Testing/TestListWalk.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/Argv.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
    // The player's test switches this executable understands, and its own:
    // the source folder a shard runs, whether it must find tests, the
    // per-test time limit and the per-suite test counts.
    const char* const kKnownSwitches[] = {
        "runNativeTests", "listNativeTests", "nativeTestsCategory", "nativeTestsSummaryOnly", "dontReportPerformanceData",
        "nativeTestsSourcePrefix", "nativeTestsRequireTests", "nativeTestsTimeout", "nativeTestsSuiteCounts", nullptr
    };

    // A switch is "-" and a name; "-" and a digit is a (negative) value.
    bool IsSwitch(const char* argument)
    {
        return argument[0] == '-' && argument[1] != '\0' && !isdigit(static_cast<unsigned char>(argument[1]));
    }

    bool ReportUnknownSwitches()
    {
        bool unknown = false;
        for (int i = 1; i < GetArgc(); ++i)
        {
            const char* const argument = GetArgv()[i];
            if (!IsSwitch(argument))
                continue;
            bool known = false;
            for (const char* const* name = kKnownSwitches; *name != nullptr && !known; ++name)
                known = strcasecmp(argument + 1, *name) == 0;
            if (!known)
            {
                fprintf(stderr, "NativeTests: unknown option %s\n", argument);
                unknown = true;
            }
        }
        return unknown;
    }

    // The shard's source folder ("./Runtime/Core/"), on top of the filter.
    class SourcePrefix
    {
    public:
        explicit SourcePrefix(const core::string& prefix)
            : m_Prefix(prefix)
        {
        }

        bool Contains(const UnitTest::Test& test) const
        {
            return m_Prefix.empty() || strncmp(test.m_details.filename, m_Prefix.c_str(), m_Prefix.size()) == 0;
        }

    private:
        core::string m_Prefix;
    };

    // Categories as the player's runner picks them: those given, else every
    // category except Performance and Stress when no name filter narrows the run.
    std::vector<core::string> ChooseCategories(const std::vector<core::string>& nameFilters)
    {
        std::vector<core::string> categories = GetValuesForARGV("nativeTestsCategory");
        if (!categories.empty())
            return categories;
        for (const char* category : Testing::gAllTestCategories)
        {
            if (nameFilters.empty() && (strcmp(category, Testing::kPerformanceTestCategory) == 0 || strcmp(category, Testing::kStressTestCategory) == 0))
                continue;
            categories.push_back(ToLower(core::string(category)));
        }
        return categories;
    }

    void SetUpFilterForRunningCategory(TestFilter& filter, const core::string& category)
    {
        filter.ClearIgnoredTests();
        filter.ClearCategories();
        filter.AddCategory(category);
    }

    void ListTests(TestFilter& filter, const SourcePrefix& prefix, const std::vector<core::string>& categories)
    {
        struct TestInfo
        {
            std::string suiteName;
            core::string testName;
        };

        int count = 0;
        for (const core::string& category : categories)
        {
            printf_console("--------- %s Tests:\n", category.c_str());
            SetUpFilterForRunningCategory(filter, category);
            std::map<std::string, std::vector<TestInfo> > testsByFile;
            ForEachRegisteredTest([&](const UnitTest::Test& test) {
                if (prefix.Contains(test) && filter(&test))
                    testsByFile[test.m_details.filename].push_back(TestInfo{ test.m_details.suiteName, ConvertNonPrintableCharsToHex(test.m_details.testName) });
            });
            for (const auto& file : testsByFile)
            {
                printf_console("  %s\n", file.first.c_str());
                for (const TestInfo& info : file.second)
                {
                    printf_console("\t[%s] %s\n", info.suiteName.c_str(), info.testName.c_str());
                    ++count;
                }
            }
            printf_console("%i test%s\n", count, count == 1 ? "" : "s");
        }
    }

    // Every registered test, parametric instances included, counted per suite:
    // the registration check compares this with the checked-in list, so a
    // suite whose source was dropped from the build cannot vanish unnoticed.
    void PrintSuiteCounts()
    {
        std::map<std::string, int> counts;
        ForEachRegisteredTest([&](const UnitTest::Test& test) { ++counts[test.m_details.suiteName]; });
        for (const auto& entry : counts)
            printf("%s %d\n", entry.first.c_str(), entry.second);
    }

    // The console reporter, telling the watchdog which test runs.
    class HarnessReporter : public ConsoleTestReporter
    {
    public:
        explicit HarnessReporter(HarnessWatchdog& watchdog)
            : m_Watchdog(watchdog)
        {
        }

        void ReportTestStart(const UnitTest::TestDetails& details) override
        {
            ++m_TestsRun;
            m_Watchdog.TestStarted(details.suiteName, details.testName);
            ConsoleTestReporter::ReportTestStart(details);
        }

        void ReportTestFinish(const UnitTest::TestDetails& details, float secondsElapsed) override
        {
            ConsoleTestReporter::ReportTestFinish(details, secondsElapsed);
            m_Watchdog.TestFinished();
        }

        int GetTestsRun() const { return m_TestsRun; }

    private:
        HarnessWatchdog& m_Watchdog;
        int m_TestsRun = 0;
    };

    struct CategoryRunResult
    {
        int testsRun;
        int failedTests;
    };

    CategoryRunResult RunCategory(TestFilter& filter, const SourcePrefix& prefix, bool summaryOnly, HarnessWatchdog& watchdog)
    {
        size_t longestSuite = 0;
        size_t longestName = 0;
        std::vector<UnitTest::Test*> wrappers;
        ForEachRegisteredTest([&](const UnitTest::Test& test) {
            if (!prefix.Contains(test) || !filter.Filter(&test))
                return;
            longestSuite = std::max(longestSuite, strlen(test.m_details.suiteName));
            longestName = std::max(longestName, ConvertNonPrintableCharsToHex(test.m_details.testName).size());
            if (!TestFilter::HasValidCategory(&test))
                wrappers.push_back(new NoCategoryTest(test.m_details));
        });

        HarnessReporter reporter(watchdog);
        reporter.SetSummaryOnly(summaryOnly);
        reporter.SetFirstColumnWidth(static_cast<int>(longestSuite + 4));
        reporter.SetSecondColumnWidth(static_cast<int>(longestSuite + 4 + longestName + 4));
        reporter.SetAfterTestHook(&PlatformSpecificIntraTestHandler);
        Testing::SetTestReporter(&reporter);

        for (UnitTest::Test* wrapper : wrappers)
            UnitTest::Test::GetTestList().AddProcedurallyGeneratedTest(wrapper);

        {
            UnitTest::TestRunner runner(reporter);
            reporter.BeginRecordingCodeCoverage();
            runner.RunMatchingTests(UnitTest::Test::GetTestList(), nullptr,
                [&](const UnitTest::Test* test) { return prefix.Contains(*test) && filter(test); });
            reporter.EndRecordingCodeCoverage();
        }

        const CategoryRunResult result = { reporter.GetTestsRun(), static_cast<int>(reporter.GetFailedTests().size()) };
        reporter.ReportIgnoredTests(filter.GetIgnoredTests());
        Testing::SetTestReporter(nullptr);
        return result;
    }
}

int RunNativeTestHarness()
{
    if (ReportUnknownSwitches())
        return 2;

    Testing::g_IsRunningNativeTests = true;
    Testing::ParametricTestBase::CreateAllTestInstances();

    if (HasARGV("nativeTestsSuiteCounts"))
    {
        PrintSuiteCounts();
        CleanupNativeTestResources();
        return 0;
    }

    // From here on every message logged during a test goes to its reporter.
    SetLogEntryHandler(&Testing::LogEntryHandlerForTests);

    const bool list = HasARGV("listNativeTests");
    // Without any switch the executable runs the default selection.
    const bool run = HasARGV("runNativeTests") || !list;
    const std::vector<core::string> nameFilters = GetValuesForARGV(HasARGV("runNativeTests") ? "runNativeTests" : "listNativeTests");
    const std::vector<core::string> categories = ChooseCategories(nameFilters);

    TestFilter filter(std::vector<core::string>(), nameFilters);
    const SourcePrefix prefix(GetFirstValueForARGV("nativeTestsSourcePrefix"));

    if (list)
        ListTests(filter, prefix, categories);

    if (!run)
    {
        SetLogEntryHandler(nullptr);
        CleanupNativeTestResources();
        return 0;
    }

    const int timeoutSeconds = atoi(GetFirstValueForARGV("nativeTestsTimeout").c_str());
    HarnessWatchdog watchdog(timeoutSeconds > 0 ? timeoutSeconds : 300);

    const bool summaryOnly = HasARGV("nativeTestsSummaryOnly");
    PlatformSpecificPreTestSetup();
    int testsRun = 0;
    int failedTests = 0;
    for (const core::string& category : categories)
    {
        printf_console("--------- %s Tests:\n", category.c_str());
        SetUpFilterForRunningCategory(filter, category);
        const CategoryRunResult result = RunCategory(filter, prefix, summaryOnly, watchdog);
        testsRun += result.testsRun;
        failedTests += result.failedTests;
    }
    CleanupNativeTestResources();

    if (failedTests != 0)
        printf_console("%i failures!\n", failedTests);
    else
        printf_console("All OK\n");
    SetLogEntryHandler(nullptr);

    if (testsRun == 0 && HasARGV("nativeTestsRequireTests"))
    {
        fprintf(stderr, "NativeTests: no test matched the selection\n");
        return 1;
    }
    return failedTests != 0 ? 1 : 0;
}

#include "Runtime/Testing/NativeTestHarness.h"

#include "External/UnitTest++/src/UnitTest++.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Testing/ConsoleTestReporter.h"
#include "Runtime/Testing/HarnessWatchdog.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/RegisteredTestIndex.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Testing/TestFilter.h"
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

    // The per-test time limit's bounds in seconds: a day is far past any
    // test, and keeps the watchdog's arithmetic well inside an int.
    const int kDefaultTimeoutSeconds = 300;
    const int kMaxTimeoutSeconds = 24 * 60 * 60;

    const char kUsage[] =
        "Usage: NativeTests [switches]\n"
        "Runs the built-in test suites; without a switch the unit, integration and regression tests.\n"
        "  -runNativeTests [filter...]        run the tests matching the filters (Suite., .Test, Suite.Test or a\n"
        "                                     substring, case-insensitive); with a filter every category\n"
        "  -listNativeTests [filter...]       list the matching tests instead\n"
        "  -nativeTestsCategory <name...>     only these categories: unit, integration, performance, stress, regression\n"
        "  -nativeTestsSummaryOnly            report failures and the summary only\n"
        "  -dontReportPerformanceData         leave out the performance figures\n"
        "  -nativeTestsSourcePrefix <folder>  only tests from that source folder (\"./Runtime/Core/\")\n"
        "  -nativeTestsRequireTests           fail when no test is selected\n"
        "  -nativeTestsTimeout <seconds>      abort a test that runs longer (1 to 86400; default 300)\n"
        "  -nativeTestsSuiteCounts            print the number of tests per suite\n"
        "  --help                             this text\n"
        "Exit status: 0 all selected tests passed, 1 a test failed or none was selected under\n"
        "-nativeTestsRequireTests, 2 a switch or value is not understood.\n";

    bool IsHelpRequest(const char* argument)
    {
        return strcmp(argument, "--help") == 0 || strcmp(argument, "-help") == 0 || strcmp(argument, "-h") == 0;
    }

    bool HelpRequested()
    {
        for (int i = 1; i < GetArgc(); ++i)
        {
            if (IsHelpRequest(GetArgv()[i]))
                return true;
        }
        return false;
    }

    bool IsKnownCategory(const core::string& name)
    {
        for (const char* category : Testing::gAllTestCategories)
        {
            if (strcasecmp(name.c_str(), category) == 0)
                return true;
        }
        return false;
    }

    // Every category given must be one the runner knows: a misspelt one
    // would otherwise select nothing and pass.
    bool ReportUnknownCategories()
    {
        if (!HasARGV("nativeTestsCategory"))
            return false;
        const std::vector<core::string> categories = GetValuesForARGV("nativeTestsCategory");
        bool unknown = categories.empty();
        if (categories.empty())
            fprintf(stderr, "NativeTests: -nativeTestsCategory needs a category name\n");
        for (const core::string& category : categories)
        {
            if (!IsKnownCategory(category))
            {
                fprintf(stderr, "NativeTests: unknown category '%s'\n", category.c_str());
                unknown = true;
            }
        }
        if (unknown)
            fprintf(stderr, "NativeTests: valid categories: unit, integration, performance, stress, regression\n");
        return unknown;
    }

    // The whole value must be a decimal number inside [minimum, maximum].
    bool ParseBoundedInteger(const core::string& text, int minimum, int maximum, int& value)
    {
        if (text.empty() || text.size() > 10)
            return false;
        long long parsed = 0;
        for (char c : text)
        {
            if (!isdigit(static_cast<unsigned char>(c)))
                return false;
            parsed = parsed * 10 + (c - '0');
        }
        if (parsed < minimum || parsed > maximum)
            return false;
        value = static_cast<int>(parsed);
        return true;
    }

    // The per-test time limit, or false (said on standard error) when the
    // value is not a number of seconds in range.
    bool ChooseTimeout(int& seconds)
    {
        seconds = kDefaultTimeoutSeconds;
        if (!HasARGV("nativeTestsTimeout"))
            return true;
        const core::string text = GetFirstValueForARGV("nativeTestsTimeout");
        if (ParseBoundedInteger(text, 1, kMaxTimeoutSeconds, seconds))
            return true;
        fprintf(stderr, "NativeTests: -nativeTestsTimeout '%s' is not a whole number of seconds from 1 to %d\n", text.c_str(), kMaxTimeoutSeconds);
        return false;
    }

    // The shard's source folder ("./Runtime/Core/"), on top of the filter.
    class SourcePrefix
    {
    public:
        explicit SourcePrefix(const core::string& prefix)
            : m_Prefix(prefix)
        {
        }

        bool Contains(const UnitTest::TestDetails& details) const
        {
            return m_Prefix.empty() || strncmp(details.filename, m_Prefix.c_str(), m_Prefix.size()) == 0;
        }

        bool Contains(const UnitTest::Test& test) const { return Contains(test.m_details); }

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
            // Only a test that passes the filter's name and category check
            // can pass its selection, which also reads the test's attributes.
            Testing::GetRegisteredTestIndex().ForEachTestWhere(
                [&](const UnitTest::TestDetails& details) { return prefix.Contains(details) && filter.Filter(details); },
                [&](const UnitTest::Test& test) {
                    if (filter(&test))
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
        Testing::GetRegisteredTestIndex().ForEachTestDetails([&](const UnitTest::TestDetails& details) { ++counts[details.suiteName]; });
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
        const auto selectedByName = [&](const UnitTest::TestDetails& details) {
            return prefix.Contains(details) && filter.Filter(details);
        };
        size_t longestSuite = 0;
        size_t longestName = 0;
        std::vector<UnitTest::Test*> wrappers;
        Testing::GetRegisteredTestIndex().ForEachTestDetails([&](const UnitTest::TestDetails& details) {
            if (!selectedByName(details))
                return;
            longestSuite = std::max(longestSuite, strlen(details.suiteName));
            longestName = std::max(longestName, ConvertNonPrintableCharsToHex(details.testName).size());
            if (!TestFilter::HasValidCategory(details))
                wrappers.push_back(new NoCategoryTest(details));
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
            // The runner creates only the factory tests the name and category
            // check leaves; its own selection then reads their attributes.
            const Testing::RegisteredTestSelection selection(Testing::GetRegisteredTestIndex(), selectedByName);
            UnitTest::TestRunner runner(reporter);
            reporter.BeginRecordingCodeCoverage();
            runner.RunMatchingTests(selection.GetList(), nullptr,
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
    if (HelpRequested())
    {
        fputs(kUsage, stdout);
        return 0;
    }
    int timeoutSeconds = kDefaultTimeoutSeconds;
    const bool unknownSwitches = ReportUnknownSwitches();
    const bool unknownCategories = ReportUnknownCategories();
    const bool badTimeout = !ChooseTimeout(timeoutSeconds);
    if (unknownSwitches || unknownCategories || badTimeout)
    {
        fprintf(stderr, "NativeTests: --help lists the switches\n");
        return 2;
    }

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

    HarnessWatchdog watchdog(timeoutSeconds);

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
    else if (testsRun == 0)
        printf_console("No test ran: no test matched the selection.\n");
    else
        printf_console("All OK\n");
    SetLogEntryHandler(nullptr);

    if (testsRun == 0 && HasARGV("nativeTestsRequireTests"))
        return 1;
    return failedTests != 0 ? 1 : 0;
}

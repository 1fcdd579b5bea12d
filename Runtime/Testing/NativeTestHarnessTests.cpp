#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

// The test executable run as a user runs it: a child process of this very
// executable, with its exit status and what it prints.
namespace
{
    struct InvocationCase
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string firstLine;
        std::string alsoShows; // a line somewhere in the output; "" for none
    };

    std::string FirstLine(const std::string& text)
    {
        return text.substr(0, text.find('\n'));
    }

    bool HasLine(const std::string& text, const std::string& line)
    {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    std::string Describe(const std::vector<std::string>& arguments)
    {
        std::string text = "NativeTests";
        for (const std::string& argument : arguments)
            text += " " + argument;
        return text;
    }
}

UNIT_TEST_SUITE(NativeTestHarness)
{
    TEST(Invocations_ExitWithTheStatusAndTextTheySay)
    {
        const char kValid[] = "NativeTests: valid categories: unit, integration, performance, stress, regression";
        const char kBadTimeout[] = "is not a whole number of seconds from 1 to 86400";
        const std::string kNoTest = "No test ran: no test matched the selection.";
        const std::string kQuickTest = "TestCategories.AllTestCategories_AreInRunOrder";
        const InvocationCase cases[] = {
            { { "--help" }, 0, "Usage: NativeTests [switches]", "  --help                             this text" },
            { { "-nativeTestsCategory", "bogus" }, 2, "NativeTests: unknown category 'bogus'", kValid },
            { { "-runNativeTests", kQuickTest, "-nativeTestsCategory", "unit", "Bogus" }, 2, "NativeTests: unknown category 'Bogus'", kValid },
            { { "-nativeTestsCategory" }, 2, "NativeTests: -nativeTestsCategory needs a category name", kValid },
            { { "-nativeTestsTimeout", "abc" }, 2, std::string("NativeTests: -nativeTestsTimeout 'abc' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout", "-5" }, 2, std::string("NativeTests: -nativeTestsTimeout '-5' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout", "0" }, 2, std::string("NativeTests: -nativeTestsTimeout '0' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout", "86401" }, 2, std::string("NativeTests: -nativeTestsTimeout '86401' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout", "4294967356" }, 2, std::string("NativeTests: -nativeTestsTimeout '4294967356' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout", "10s" }, 2, std::string("NativeTests: -nativeTestsTimeout '10s' ") + kBadTimeout, "" },
            { { "-nativeTestsTimeout" }, 2, std::string("NativeTests: -nativeTestsTimeout '' ") + kBadTimeout, "" },
            { { "-noSuchSwitch" }, 2, "NativeTests: unknown option -noSuchSwitch", "NativeTests: --help lists the switches" },
            { { "-runNativeTests", "NoSuchSuiteAnywhere." }, 0, "--------- unit Tests:", kNoTest },
            { { "-runNativeTests", "NoSuchSuiteAnywhere.", "-nativeTestsRequireTests" }, 1, "--------- unit Tests:", kNoTest },
            { { "-runNativeTests", kQuickTest, "-nativeTestsCategory", "UNIT", "-nativeTestsTimeout", "86400" }, 0, "--------- UNIT Tests:", "All OK" },
        };
        const std::string executable = GetExecutableFolder() + "/NativeTests";
        for (const InvocationCase& testCase : cases)
        {
            const ChildProcessResult result = RunExecutable(executable, testCase.arguments);
            const std::string name = Describe(testCase.arguments);
            CHECK_EQUAL(name + ": exit " + std::to_string(testCase.exitCode), name + ": exit " + (result.exited ? std::to_string(result.exitCode) : "none"));
            CHECK_EQUAL(name + ": " + testCase.firstLine, name + ": " + FirstLine(result.output));
            // The whole output stands in the report where an expected line is missing.
            const std::string shown = HasLine(result.output, testCase.alsoShows) ? testCase.alsoShows : result.output;
            if (!testCase.alsoShows.empty())
                CHECK_EQUAL(name + " shows: " + testCase.alsoShows, name + " shows: " + shown);
            // Only a run that ran tests may call itself a pass.
            const bool saysAllOk = HasLine(result.output, "All OK");
            CHECK_EQUAL(name + (testCase.alsoShows == "All OK" ? ": All OK" : ": no All OK"), name + (saysAllOk ? ": All OK" : ": no All OK"));
        }
    }
}

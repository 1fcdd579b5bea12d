#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"

#include <string>
#include <vector>

// The command line is process state and the runner has its own: each test
// installs one and the fixture puts the runner's back.
struct SavedCommandLineFixture
{
    SavedCommandLineFixture()
        : argc(GetArgc())
        , argv(GetArgv())
        , batchmode(IsBatchmode())
    {
    }

    ~SavedCommandLineFixture()
    {
        SetupArgv(argc, argv);
        SetIsBatchmode(batchmode);
    }

    int argc;
    const char** argv;
    bool batchmode;
};

UNIT_TEST_SUITE(Argv)
{
    typedef SavedCommandLineFixture Fixture;

    TEST_FIXTURE(Fixture, CanParseNegativeOptionValue)
    {
        const char* args[] = { "-test", "-9" };
        SetupArgv(2, args);
        CHECK_EQUAL("-9", GetFirstValueForARGV("test"));
    }

    TEST_FIXTURE(Fixture, CanParseHyphenOptionValue)
    {
        const char* args[] = { "-test", "-" };
        SetupArgv(2, args);
        CHECK_EQUAL("-", GetFirstValueForARGV("test"));
    }

    TEST_FIXTURE(Fixture, BatchmodeArgumentSetsIsBatchmode)
    {
        const char* args[] = { "-batchmode" };
        SetupArgv(1, args);
        CHECK(IsBatchmode());
    }

    TEST_FIXTURE(Fixture, RunTestsArgumentSetsIsTestRun)
    {
        const char* args[] = { "-runtests" };
        SetupArgv(1, args);
        CHECK(IsTestRun());
    }

    TEST_FIXTURE(Fixture, RunEditorTestsArgumentSetsIsTestRun)
    {
        const char* args[] = { "-runeditortests" };
        SetupArgv(1, args);
        CHECK(IsTestRun());
    }

    TEST_FIXTURE(Fixture, AutomatedArgumentDoesNotSetIsHumanControllingUs)
    {
        const char* args[] = { "-automated" };
        SetupArgv(1, args);
        CHECK(!IsHumanControllingUs());
    }

    TEST_FIXTURE(Fixture, BatchmodeArgumentDoesNotSetIsHumanControllingUs)
    {
        const char* args[] = { "-batchmode" };
        SetupArgv(1, args);
        CHECK(!IsHumanControllingUs());
    }

    TEST_FIXTURE(Fixture, CanParseMultipleOptions)
    {
        const char* args[] = { "-test", "a", "b" };
        SetupArgv(3, args);
        CHECK_EQUAL("a", GetValuesForARGV("test")[0]);
        CHECK_EQUAL("b", GetValuesForARGV("test")[1]);
    }

    TEST_FIXTURE(Fixture, AppendPersistentRelaunchArguments_AppendsPersistentArgumentsOnly)
    {
        const char* args[] = { "-noQuorlin", "-some-arg", "some-value" };
        SetupArgv(3, args);
        std::vector<core::string> arguments;
        AppendPersistentRelaunchArguments(arguments);

        std::vector<core::string> expected;
        expected.push_back("-noQuorlin");
        CHECK_EQUAL(expected.size(), arguments.size());
        for (size_t i = 0; i < expected.size() && i < arguments.size(); ++i)
            CHECK_EQUAL(expected[i], arguments[i]);
    }

    TEST_FIXTURE(Fixture, AppendPersistentRelaunchArguments_PreservesSuppliedArguments)
    {
        const char* args[] = { "-quorlinServerPort", "80" };
        SetupArgv(2, args);
        std::vector<core::string> arguments;
        arguments.push_back("-quorlinServerPort");
        arguments.push_back("443");
        arguments.push_back("-some-arg");
        arguments.push_back("some-value");
        const std::vector<core::string> expected = arguments;
        AppendPersistentRelaunchArguments(arguments);

        CHECK_EQUAL(expected.size(), arguments.size());
        for (size_t i = 0; i < expected.size() && i < arguments.size(); ++i)
            CHECK_EQUAL(expected[i], arguments[i]);
    }
}

// What the suite above does not reach: values around empty arguments and
// other switches, whole-argument matching, the derived run modes, printing
// and the values a relaunch carries.
UNIT_TEST_SUITE(ArgvParsing)
{
    typedef SavedCommandLineFixture Fixture;

    // Each value followed by ";", so no values and one empty value differ.
    core::string Join(const std::vector<core::string>& values)
    {
        core::string joined;
        for (const core::string& value : values)
        {
            joined.append(value.c_str(), value.size());
            joined.append(";", 1);
        }
        return joined;
    }

    TEST_FIXTURE(Fixture, GetValuesForARGV_StopsAtTheFirstArgumentThatIsNotAValue)
    {
        struct Case
        {
            std::vector<const char*> args;
            const char* name;
            const char* values; // joined with ";"
        };
        const Case cases[] = {
            { { "-test", "a", "b" }, "test", "a;b;" },
            { { "-test", "-other", "x" }, "test", "" },
            { { "-test", "-other", "x" }, "other", "x;" },
            { { "-test", "a", "", "b" }, "test", "a;" },
            { { "-test", "-9", "-", "-x" }, "test", "-9;-;" },
            { { "-test", "-some-arg", "some-value" }, "test", "" },
            { { "-TEST", "a" }, "test", "a;" },
            { { "-test", "a", "-test", "b" }, "test", "a;" },
            { { "-test=a", "b" }, "test", "" },
            { { "-testing", "b" }, "test", "" },
            { { "test", "a" }, "test", "" },
            { { "-test" }, "test", "" },
            { { "a", "b" }, "test", "" },
        };
        for (const Case& c : cases)
        {
            std::vector<const char*> args = c.args;
            SetupArgv(int(args.size()), args.data());
            CHECK_EQUAL(c.values, Join(GetValuesForARGV(c.name)));
        }
    }

    TEST_FIXTURE(Fixture, HasARGV_MatchesTheWholeArgument_WithoutRegardToCase)
    {
        struct Case
        {
            const char* argument;
            bool isBatchmode;
        };
        const Case cases[] = {
            { "-batchmode", true },
            { "-BATCHMODE", true },
            { "-BatchMode", true },
            { "-batchmode=1", false },
            { "--batchmode", false },
            { "batchmode", false },
            { "-batch", false },
        };
        for (const Case& c : cases)
        {
            // Index 0 is searched like any other argument.
            const char* args[] = { c.argument };
            SetupArgv(1, args);
            CHECK_EQUAL(c.isBatchmode, HasARGV("batchmode"));
            CHECK_EQUAL(c.isBatchmode, IsBatchmode());
        }
    }

    TEST_FIXTURE(Fixture, GetFirstValueForARGV_IsEmptyWithoutAValue)
    {
        const char* args[] = { "-test", "-other" };
        SetupArgv(2, args);
        CHECK(GetFirstValueForARGV("test").empty());
        CHECK(GetFirstValueForARGV("missing").empty());
    }

    TEST_FIXTURE(Fixture, RunModes_FollowTheirSwitches)
    {
        struct Case
        {
            std::vector<const char*> args;
            bool batchmode;
            bool headless;
            bool testRun;
            bool automated;
            bool human;
        };
        const Case cases[] = {
            { {}, false, false, false, false, true },
            { { "-batchmode" }, true, false, false, false, false },
            { { "-headless" }, false, true, false, false, true },
            { { "-nographics" }, false, false, false, false, true },
            { { "-batchmode", "-nographics" }, true, true, false, false, false },
            { { "-runNativeTests" }, false, false, true, false, false },
            { { "-RUNTESTS" }, false, false, true, false, false },
            { { "-runEditorTests" }, false, false, true, false, false },
            { { "-automated" }, false, false, false, true, false },
        };
        for (const Case& c : cases)
        {
            std::vector<const char*> args = c.args;
            SetupArgv(int(args.size()), args.data());
            CHECK_EQUAL(c.batchmode, IsBatchmode());
            CHECK_EQUAL(c.headless, IsHeadless());
            CHECK_EQUAL(c.testRun, IsTestRun());
            CHECK_EQUAL(c.automated, IsAutomated());
            CHECK_EQUAL(c.human, IsHumanControllingUs());
        }
        CHECK(!IsBuildingBuiltinResources());
        CHECK(!IsBuildingAnyResources());
    }

    TEST_FIXTURE(Fixture, SetIsBatchmode_OverridesTheSwitch_UntilTheNextSetup)
    {
        const char* args[] = { "-x" };
        SetupArgv(1, args);
        SetIsBatchmode(true);
        CHECK(IsBatchmode());
        CHECK(!IsHumanControllingUs());
        SetupArgv(1, args);
        CHECK(!IsBatchmode());
    }

    TEST_FIXTURE(Fixture, GetValueFromCommandLine_ReturnsValuesOnly)
    {
        const char* args[] = { "-test", "a", "-1", "-", "", "-x", nullptr };
        struct Case
        {
            int index;
            const char* expected;
        };
        const Case cases[] = { { 0, nullptr }, { 1, "a" }, { 2, "-1" }, { 3, "-" }, { 4, nullptr }, { 5, nullptr }, { 6, nullptr },
            { -1, nullptr } };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, GetValueFromCommandLine(c.index, args));
    }

    TEST_FIXTURE(Fixture, PrintARGV_PrintsEveryArgument_AndHidesThePassword)
    {
        const char* args[] = { "player", "-password", "secret", "-PASSWORD", "shown", "-user", "me" };
        SetupArgv(7, args);
        // The running test's reporter would otherwise keep the console text to itself.
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture capture;
        PrintARGV();
        CHECK_EQUAL("player\n-password\n(hidden)\n-PASSWORD\nshown\n-user\nme\n", capture.GetText());
    }

    TEST_FIXTURE(Fixture, AppendPersistentRelaunchArguments_CarriesTheFirstValue_AndMatchesSuppliedSwitchesWithoutCase)
    {
        struct Case
        {
            std::vector<const char*> args;
            std::vector<const char*> supplied;
            const char* expected; // joined with ";"
        };
        const Case cases[] = {
            { { "-CacheServerIPAddress", "10.0.0.1", "10.0.0.2" }, {}, "-CacheServerIPAddress;10.0.0.1;" },
            { { "-cacheserveripaddress", "10.0.0.1" }, {}, "-CacheServerIPAddress;10.0.0.1;" },
            { { "-quorlinServerPort", "80" }, { "-QUORLINSERVERPORT", "443" }, "-QUORLINSERVERPORT;443;" },
            { { "-quorlinServerPort", "80" }, { "-quorlinServerPort=443" }, "-quorlinServerPort=443;-quorlinServerPort;80;" },
            { { "-enablePackageManagerTraces", "-noQuorlin", "-CacheServerIPAddress", "h" }, {},
                "-CacheServerIPAddress;h;-noQuorlin;-enablePackageManagerTraces;" },
            { { "-other", "x" }, { "-kept" }, "-kept;" },
        };
        for (const Case& c : cases)
        {
            std::vector<const char*> args = c.args;
            SetupArgv(int(args.size()), args.data());
            std::vector<core::string> arguments;
            for (const char* s : c.supplied)
                arguments.push_back(s);
            AppendPersistentRelaunchArguments(arguments);
            CHECK_EQUAL(c.expected, Join(arguments));
        }
    }

    TEST_FIXTURE(Fixture, IsHeadless_AlsoFollowsTheBootKey)
    {
        struct Case
        {
            const char* bootConfig;
            std::vector<const char*> args;
            bool headless;
        };
        const Case cases[] = {
            { "headless", {}, true },
            { "HEADLESS = false", { "-nographics" }, true },
            { "headlessly", {}, false },
            { "", { "-nographics" }, false },
        };
        for (const Case& c : cases)
        {
            ScopedGlobalBootConfig config(c.bootConfig);
            std::vector<const char*> args = c.args;
            SetupArgv(int(args.size()), args.data());
            CHECK_EQUAL(std::string(c.bootConfig) + (c.headless ? ": headless" : ": not headless"),
                std::string(c.bootConfig) + (IsHeadless() ? ": headless" : ": not headless"));
            CHECK(!IsBatchmode());
        }
    }
}

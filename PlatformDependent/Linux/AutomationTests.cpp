#include "PlatformDependent/Linux/Automation.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <stdlib.h>

#include <vector>

namespace
{
    const char kKey[] = "automation.fake-web-address";

    struct AutomationRun
    {
        const char* folder;
        std::vector<const char*> arguments;
    };

    // In a child with its own home folder: the preferences load once per
    // process and stay.
    void RunAutomation(void* userData)
    {
        AutomationRun& run = *static_cast<AutomationRun*>(userData);
        SetLogEntryHandler(nullptr);
        setenv("HOME", run.folder, 1);
        unsetenv("XDG_CONFIG_HOME");
        PlayerPrefs::DeleteAll();
        SetupArgv(int(run.arguments.size()), run.arguments.data());
        InitializeAutomation();
        const core::string key(kKey);
        ReportLine("result: has %d value '%s'", PlayerPrefs::HasKey(key) ? 1 : 0,
            PlayerPrefs::GetString(key, core::string("<none>")).c_str());
    }

    std::string ResultOf(std::vector<const char*> arguments)
    {
        ScopedTemporaryFolder folder;
        AutomationRun run = { folder.Path().c_str(), arguments };
        const std::string output = ChildOutputOrFailure(RunInChildProcess(&RunAutomation, &run));
        const size_t result = output.find("result: ");
        return result == std::string::npos ? output : output.substr(result);
    }
}

UNIT_TEST_SUITE(Automation)
{
    TEST(InitializeAutomation_StoresTheFirstWebAddressValue_EmptyWithoutOne_NothingWithoutTheSwitch)
    {
        CHECK_EQUAL("result: has 1 value 'http://127.0.0.1:9/'\n",
            ResultOf({ "player", "-automation-web", "http://127.0.0.1:9/", "http://second/" }));
        CHECK_EQUAL("result: has 1 value ''\n", ResultOf({ "player", "-automation-web" }));
        CHECK_EQUAL("result: has 1 value ''\n", ResultOf({ "player", "-automation-web", "-batchmode" }));
        CHECK_EQUAL("result: has 0 value '<none>'\n", ResultOf({ "player", "-batchmode" }));
    }
}

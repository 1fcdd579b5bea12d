#include "PlatformDependent/Linux/SDLTestSupport.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace
{
    struct Scenario
    {
        void (*body)(const std::string& folder);
        const SDLScenarioSettings* settings;
        std::string runtimeFolder;
        std::string workFolder;
    };

    void RunInChild(void* userData)
    {
        const Scenario& scenario = *static_cast<const Scenario*>(userData);
        // Console text goes to standard output, not to the test reporter.
        SetLogEntryHandler(nullptr);
        CloseConsole();
        setenv("XDG_RUNTIME_DIR", scenario.runtimeFolder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", scenario.settings->videoDriver, 1);
        if (scenario.settings->glVersionOverride)
            setenv("MESA_GL_VERSION_OVERRIDE", scenario.settings->glVersionOverride, 1);
        else
            unsetenv("MESA_GL_VERSION_OVERRIDE");
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        scenario.body(scenario.workFolder);
    }
}

std::string RunSDLScenario(void (*body)(const std::string& folder), const SDLScenarioSettings& settings)
{
    ScopedTemporaryFolder runtimeFolder;
    ScopedTemporaryFolder workFolder;
    chmod(runtimeFolder.Path().c_str(), 0700);
    Scenario scenario = { body, &settings, runtimeFolder.Path(), workFolder.Path() };
    return ChildOutputOrFailure(RunInChildProcess(&RunInChild, &scenario));
}

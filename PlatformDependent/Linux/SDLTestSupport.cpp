#include "PlatformDependent/Linux/SDLTestSupport.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    struct Scenario
    {
        void (*body)(const std::string& folder);
        const SDLScenarioSettings* settings;
        std::string runtimeFolder;
        std::string workFolder;
        std::string display; // ":N" of the private X server, or empty
    };

    void RunInChild(void* userData)
    {
        const Scenario& scenario = *static_cast<const Scenario*>(userData);
        // Console text goes to standard output, not to the test reporter.
        SetLogEntryHandler(nullptr);
        CloseConsole();
        setenv("XDG_RUNTIME_DIR", scenario.runtimeFolder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", scenario.settings->videoDriver, 1);
        if (!scenario.display.empty())
            setenv("DISPLAY", scenario.display.c_str(), 1);
        if (scenario.settings->glVersionOverride)
            setenv("MESA_GL_VERSION_OVERRIDE", scenario.settings->glVersionOverride, 1);
        else
            unsetenv("MESA_GL_VERSION_OVERRIDE");
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        scenario.body(scenario.workFolder);
    }
}

ScopedVirtualXServer::ScopedVirtualXServer(const char* screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_Pid = StartExecutable("/usr/bin/Xvfb", { "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp" }, {}, fds[1]);
    close(fds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while (m_Pid > 0 && m_Display.empty() && (got = read(fds[0], buffer, sizeof(buffer))) > 0)
    {
        output.append(buffer, size_t(got));
        size_t start = 0;
        for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const std::string line = output.substr(start, end - start);
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                m_Display = ":" + line;
        }
    }
    close(fds[0]);
}

ScopedVirtualXServer::~ScopedVirtualXServer()
{
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
}

std::string RunSDLScenario(void (*body)(const std::string& folder), const SDLScenarioSettings& settings)
{
    ScopedTemporaryFolder runtimeFolder;
    ScopedTemporaryFolder workFolder;
    chmod(runtimeFolder.Path().c_str(), 0700);
    Scenario scenario = { body, &settings, runtimeFolder.Path(), workFolder.Path(), std::string() };
    if (settings.xvfbScreen == nullptr)
        return ChildOutputOrFailure(RunInChildProcess(&RunInChild, &scenario));

    ScopedVirtualXServer server(settings.xvfbScreen);
    if (server.Display().empty())
        return "child failed: no virtual X server";
    scenario.display = server.Display();
    return ChildOutputOrFailure(RunInChildProcess(&RunInChild, &scenario));
}

namespace
{
    int TwoCount() { return 2; }
    int TwoBounds(int index, int* x, int* y, int* width, int* height)
    {
        if (index < 0 || index > 1)
            return -1;
        *x = index * 1920;
        *y = 0;
        *width = index ? 1280 : 1920;
        *height = index ? 1024 : 1080;
        return 0;
    }
    const char* TwoName(int index) { return index == 0 ? "left" : index == 1 ? "right" : nullptr; }
    int TwoMode(int index, int* width, int* height, int* rate)
    {
        int x, y;
        *rate = 60;
        return TwoBounds(index, &x, &y, width, height);
    }
    int TwoDisplayForWindow(void*) { return 0; }
    const NativeDisplaySource kTwoDisplays = { &TwoCount, &TwoBounds, &TwoName, &TwoMode, &TwoDisplayForWindow };
}

const NativeDisplaySource& GetTwoTestDisplays()
{
    return kTwoDisplays;
}

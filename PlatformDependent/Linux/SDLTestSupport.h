#pragma once
// Test support for the SDL2 layer: SDL2 keeps process-wide state (its
// subsystems, hints, mappings, the current GL context), so every scenario runs
// in a forked child with its own runtime folder and the chosen video driver.

#include "PlatformDependent/Linux/NativeDisplays.h"
#include "Runtime/Logging/LogTestSupport.h"

#include <stdio.h>

#include <string>

struct SDLScenarioSettings
{
    const char* videoDriver = "offscreen";
    const char* glVersionOverride = nullptr; // MESA_GL_VERSION_OVERRIDE when set
    // When set ("1920x1080x24"), the child runs against a private virtual X
    // server with this one screen, started for it and ended after it; use
    // with the "x11" driver.
    const char* xvfbScreen = nullptr;
};

// A private virtual X server on a free display ("1920x1080x24" for one such
// screen), ended with the object; Display() is empty when it did not start.
class ScopedVirtualXServer
{
public:
    explicit ScopedVirtualXServer(const char* screen);
    ~ScopedVirtualXServer();
    ScopedVirtualXServer(const ScopedVirtualXServer&) = delete;
    ScopedVirtualXServer& operator=(const ScopedVirtualXServer&) = delete;

    const std::string& Display() const { return m_Display; }

private:
    int m_Pid = -1;
    std::string m_Display; // ":N"
};

// Runs body(folder) in a child whose XDG_RUNTIME_DIR is a fresh private folder
// (folder is a second fresh folder the body may use). Returns what the child
// printed, or "child failed: " and its output when it did not exit with 0.
std::string RunSDLScenario(void (*body)(const std::string& folder), const SDLScenarioSettings& settings = SDLScenarioSettings());

// Two displays side by side, 1920 x 1080 ("left") and 1280 x 1024 ("right"),
// at 60 Hz: what SDL2 does not report under a virtual X server.
const NativeDisplaySource& GetTwoTestDisplays();

// Compares a scenario's output, showing all of it when it differs: the
// reporter cuts long texts short.
#define CHECK_SCENARIO(expected, run)                                       \
    do                                                                      \
    {                                                                       \
        const std::string actualOutput = (run);                             \
        if (actualOutput != (expected))                                     \
            printf("Scenario output:\n%s<end>\n", actualOutput.c_str());     \
        CHECK_EQUAL(expected, actualOutput);                                \
    } while (0)

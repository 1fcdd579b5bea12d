#pragma once
// Test support for the runtime loading: its console lines, the number of
// bound entry points, and a data folder holding a test runtime.

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoTypes.h"

#include <stddef.h>

#include <string>

// The lines of the text that start with "mono: ", each with its line feed.
std::string MonoLines(const std::string& text);

// A managed string's text through the bound runtime; "(null)" for null.
std::string ManagedText(MonoObject* text);

// What the scripts of a fixture assembly noted in its call log
// (FixtureCalls.Calls) since the last time, cleared; "(no fixture)" without
// the assembly.
std::string TakeFixtureCalls(MonoImage* image);

// How many entry point pointers are not null.
size_t CountBoundMonoFunctions();

// A temporary data folder, made the application's contents path for the
// object's lifetime. On destruction a bound runtime is closed, every pointer
// cleared and the latest runtime version restored.
class ScopedMonoDataFolder
{
public:
    ScopedMonoDataFolder();
    ~ScopedMonoDataFolder();

    const std::string& Path() const { return m_Folder.Path(); }
    // Copies the library file to the path below the folder.
    bool Place(const char* library, const std::string& relativePath) const;

    ScopedMonoDataFolder(const ScopedMonoDataFolder&) = delete;
    ScopedMonoDataFolder& operator=(const ScopedMonoDataFolder&) = delete;

private:
    ScopedTemporaryFolder m_Folder;
    std::string m_SavedContentsPath;
};

// For a test whose runtime must start in a way of its own (start-up
// options, profiler hooks, patched entry points): the test runs itself
// again alone in a fresh test process, which answers true here and does the
// work. The fresh run's output, or "child failed: " and it when the run
// failed.
bool IsFreshTestProcess();
std::string RunAloneInFreshTestProcess(const char* testName);
// The same, failing the calling test with the fresh run's output when that
// run failed.
void RunAloneInFreshTestProcessAndCheck(const char* testName);

// The runtime's event and call-filter selections, recorded instead of made:
// a test puts the two recorders in the places of the runtime's selection
// calls and reads what they were given.
struct RecordedProfilerSelection
{
    int events;
    MonoProfilerCallInstrumentationFilterCallback filter;
};
extern RecordedProfilerSelection gRecordedProfilerSelection;
void RecordProfilerEvents(int events);
void RecordProfilerCallFilter(MonoProfilerHandle, MonoProfilerCallInstrumentationFilterCallback filter);

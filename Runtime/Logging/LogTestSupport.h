#pragma once
// Test support: reading what the logging entry writes to the console, in this
// process or in a forked child (for records that end the process).

#include "Runtime/Logging/LogConsole.h"

#include <string>
#include <utility>
#include <vector>

// Sends standard output to a temporary file for its lifetime.
class ScopedConsoleCapture
{
public:
    ScopedConsoleCapture();
    ~ScopedConsoleCapture();

    // What was written since construction; capturing goes on.
    std::string GetText() const;

    ScopedConsoleCapture(const ScopedConsoleCapture&) = delete;
    ScopedConsoleCapture& operator=(const ScopedConsoleCapture&) = delete;

private:
    int m_SavedStdout;
    int m_CaptureFd;
};

// Takes the console text in place of the log entry handler (the test
// runner's) for its lifetime: what the code under test logged, also what the
// runner would otherwise have reported. Main thread.
class ScopedLogEntryCapture
{
public:
    ScopedLogEntryCapture();
    ~ScopedLogEntryCapture();

    const std::string& GetText() const { return m_Text; }
    // How often the text occurs in what was captured.
    int Count(const std::string& text) const;

    ScopedLogEntryCapture(const ScopedLogEntryCapture&) = delete;
    ScopedLogEntryCapture& operator=(const ScopedLogEntryCapture&) = delete;

private:
    static bool Record(LogType type, const char* format, va_list arguments);

    LogEntryHandler m_Previous;
    std::string m_Text;
};

struct ChildProcessResult
{
    bool exited; // the child returned or called exit
    int exitCode;
    bool signaled; // the child was ended by a signal
    int signalNumber;
    std::string output; // standard output and standard error, interleaved
};

// Runs function(userData) in a forked child without core dumps and with its
// console captured; the child exits with 0 when the function returns.
ChildProcessResult RunInChildProcess(void (*function)(void* userData), void* userData);

// Runs the program at path with the arguments (after its name) and this
// process's environment changed by the given variables ("" unsets one), as a
// child without core dumps; its standard output and error are captured.
ChildProcessResult RunExecutable(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string> >& environment = {});

// Starts the program as RunExecutable does but does not wait for it: its
// standard input is /dev/null, its output and error go to the descriptor.
// The process id, or -1 when it could not be started.
int StartExecutable(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string> >& environment, int outputDescriptor);

// Asks condition every pause until it answers true (true) or the process
// ended or the attempts ran out (false). A process that ended is reaped.
bool PollWhileProcessRuns(int pid, bool (*condition)(void* userData), void* userData,
    int pauseMilliseconds, int attempts);

// The child's output, or "child failed: " and it when the child did not
// exit with 0.
std::string ChildOutputOrFailure(const ChildProcessResult& result);

// The lines of text (each with its line end) that start with one of the
// prefixes, in order; a child's "child failed: " line is always kept.
std::string LinesStartingWith(const std::string& text, const std::vector<const char*>& prefixes);

// printf to standard output, a line end added, flushed, for the parent to
// read.
void ReportLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The folder of the running executable ("" when unknown), where the build
// puts the player and the test executable side by side.
std::string GetExecutableFolder();

// A fresh folder under /tmp, removed with everything in it at the end.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder();
    ~ScopedTemporaryFolder();

    const std::string& Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string Join(const std::string& relative) const;

    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;

private:
    std::string m_Path;
};

// Creates the parent folders and writes the text; false on failure.
bool WriteTextFile(const std::string& path, const std::string& text);
// The text with every "@" replaced by the folder: how tests write paths
// below a temporary folder in their tables.
std::string ExpandFolder(const std::string& text, const std::string& folder);
// The whole file, or "<missing>" when it cannot be read.
std::string ReadTextFile(const std::string& path);
bool PathExists(const std::string& path);

// The label names of the memory report a process printed at its end (the
// run-time clean-up's), sorted, one space between; "no report" without one.
std::string MemoryReportLabels(const std::string& text);

// The console text the logging entry is given while it lives (printf_console
// lines included), formatted, from any thread; one recorder at a time. What it
// recorded is freed with it.
class ScopedConsoleTextRecorder
{
public:
    ScopedConsoleTextRecorder();
    ~ScopedConsoleTextRecorder();

    std::string GetText() const;

    ScopedConsoleTextRecorder(const ScopedConsoleTextRecorder&) = delete;
    ScopedConsoleTextRecorder& operator=(const ScopedConsoleTextRecorder&) = delete;

private:
    LogEntryHandler m_PreviousHandler;
};

// Every error, warning and message the clean log handlers receive while it
// lives, as its message text (one recorder at a time).
class ScopedLogRecorder
{
public:
    ScopedLogRecorder();
    ~ScopedLogRecorder();

    const std::vector<std::string>& Messages() const { return m_Messages; }
    // How many recorded messages equal the text.
    size_t CountOf(const std::string& text) const;

    ScopedLogRecorder(const ScopedLogRecorder&) = delete;
    ScopedLogRecorder& operator=(const ScopedLogRecorder&) = delete;

private:
    std::vector<std::string> m_Messages;
};

#include "Runtime/Logging/LogTestSupport.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace
{
    // Set in forked children only.
    bool gInChildProcess = false;
}

// The leak checker's hook, asked at exit: a forked child holds a copy of the
// parent's memory, so its "leaks" are the parent's live blocks, and its
// report would mix into the output the test reads.
extern "C" int __lsan_is_turned_off()
{
    return gInChildProcess ? 1 : 0;
}

ScopedConsoleCapture::ScopedConsoleCapture()
    : m_SavedStdout(-1)
    , m_CaptureFd(-1)
{
    fflush(stdout);
    char path[] = "/tmp/ozmar-console-XXXXXX";
    m_CaptureFd = mkstemp(path);
    if (m_CaptureFd < 0)
        return;
    unlink(path);
    m_SavedStdout = dup(STDOUT_FILENO);
    dup2(m_CaptureFd, STDOUT_FILENO);
}

ScopedConsoleCapture::~ScopedConsoleCapture()
{
    fflush(stdout);
    if (m_SavedStdout >= 0)
    {
        dup2(m_SavedStdout, STDOUT_FILENO);
        close(m_SavedStdout);
    }
    if (m_CaptureFd >= 0)
        close(m_CaptureFd);
}

namespace
{
    ScopedLogEntryCapture* gLogEntryCapture = nullptr;
}

ScopedLogEntryCapture::ScopedLogEntryCapture()
    : m_Previous(GetLogEntryHandler())
{
    gLogEntryCapture = this;
    SetLogEntryHandler(&Record);
}

ScopedLogEntryCapture::~ScopedLogEntryCapture()
{
    SetLogEntryHandler(m_Previous);
    gLogEntryCapture = nullptr;
}

int ScopedLogEntryCapture::Count(const std::string& text) const
{
    int count = 0;
    for (size_t at = m_Text.find(text); !text.empty() && at != std::string::npos; at = m_Text.find(text, at + text.size()))
        ++count;
    return count;
}

bool ScopedLogEntryCapture::Record(LogType, const char* format, va_list arguments)
{
    char line[2048];
    vsnprintf(line, sizeof(line), format, arguments);
    gLogEntryCapture->m_Text += line;
    return false;
}

std::string ScopedConsoleCapture::GetText() const
{
    fflush(stdout);
    std::string text;
    if (m_CaptureFd < 0)
        return text;
    char buffer[4096];
    off_t offset = 0;
    for (;;)
    {
        const ssize_t count = pread(m_CaptureFd, buffer, sizeof(buffer), offset);
        if (count <= 0)
            break;
        text.append(buffer, size_t(count));
        offset += count;
    }
    return text;
}

ChildProcessResult RunInChildProcess(void (*function)(void* userData), void* userData)
{
    ChildProcessResult result = { false, -1, false, 0, std::string() };
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;

    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
    {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (child == 0)
    {
        gInChildProcess = true;
        close(pipeFds[0]);
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[1]);
        const rlimit noCore = { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        function(userData);
        fflush(stdout);
        fflush(stderr);
        // Skips the parent's exit handlers (and leak checks) in the copy.
        _exit(0);
    }

    close(pipeFds[1]);
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(pipeFds[0], buffer, sizeof(buffer));
        if (count > 0)
            result.output.append(buffer, size_t(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signaled = WIFSIGNALED(status);
    result.signalNumber = result.signaled ? WTERMSIG(status) : 0;
    return result;
}

namespace
{
    struct ExecArguments
    {
        const char* path;
        char* const* argv;
        char* const* envp;
    };

    // Runs in the forked child: only exec, which is safe after a fork of a
    // threaded process; everything it needs was built before the fork.
    void ExecInChild(void* userData)
    {
        const ExecArguments& exec = *static_cast<const ExecArguments*>(userData);
        execve(exec.path, exec.argv, exec.envp);
        static const char kFailed[] = "exec failed\n";
        ssize_t ignored = write(STDERR_FILENO, kFailed, sizeof(kFailed) - 1);
        (void)ignored;
        _exit(126);
    }
}

namespace
{
    // The texts exec needs, built before any fork: the program path first,
    // then the arguments; this process's environment with the changes ("" unsets).
    struct ExecTexts
    {
        std::vector<std::string> argumentTexts;
        std::vector<std::string> environmentTexts;
        std::vector<char*> argv;
        std::vector<char*> envp;

        ExecTexts(const std::string& path, const std::vector<std::string>& arguments,
            const std::vector<std::pair<std::string, std::string> >& environment)
        {
            argumentTexts.push_back(path);
            argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
            for (char** variable = environ; *variable != nullptr; ++variable)
            {
                const std::string text = *variable;
                bool replaced = false;
                for (const auto& change : environment)
                    replaced = replaced || text.compare(0, change.first.size() + 1, change.first + "=") == 0;
                if (!replaced)
                    environmentTexts.push_back(text);
            }
            for (const auto& change : environment)
            {
                if (!change.second.empty())
                    environmentTexts.push_back(change.first + "=" + change.second);
            }
            for (std::string& text : argumentTexts)
                argv.push_back(&text[0]);
            argv.push_back(nullptr);
            for (std::string& text : environmentTexts)
                envp.push_back(&text[0]);
            envp.push_back(nullptr);
        }
    };
}

ChildProcessResult RunExecutable(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string> >& environment)
{
    ExecTexts texts(path, arguments, environment);
    ExecArguments exec = { path.c_str(), texts.argv.data(), texts.envp.data() };
    return RunInChildProcess(ExecInChild, &exec);
}

int StartExecutable(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string> >& environment, int outputDescriptor)
{
    ExecTexts texts(path, arguments, environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, texts.argv.data(), texts.envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return int(pid);
}

bool PollWhileProcessRuns(int pid, bool (*condition)(void* userData), void* userData,
    int pauseMilliseconds, int attempts)
{
    const timespec pause = { pauseMilliseconds / 1000, long(pauseMilliseconds % 1000) * 1000 * 1000 };
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (condition(userData))
            return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;
        nanosleep(&pause, nullptr);
    }
    return false;
}

std::string ChildOutputOrFailure(const ChildProcessResult& result)
{
    if (!result.exited || result.exitCode != 0)
        return "child failed: " + result.output;
    return result.output;
}

std::string LinesStartingWith(const std::string& text, const std::vector<const char*>& prefixes)
{
    static const char kFailed[] = "child failed: ";
    std::string kept;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        bool keep = line.compare(0, sizeof(kFailed) - 1, kFailed) == 0;
        for (size_t i = 0; i < prefixes.size() && !keep; ++i)
            keep = line.compare(0, strlen(prefixes[i]), prefixes[i]) == 0;
        if (keep)
            kept += line;
        start = end;
    }
    return kept;
}

void ReportLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
    fputc('\n', stdout);
    fflush(stdout);
}

std::string GetExecutableFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    const std::string executable(path, size_t(length));
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash);
}

namespace
{
    int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
    {
        remove(path);
        return 0;
    }
}

ScopedTemporaryFolder::ScopedTemporaryFolder()
{
    char path[] = "/tmp/ozmar-log-XXXXXX";
    if (mkdtemp(path) != nullptr)
        m_Path = path;
}

ScopedTemporaryFolder::~ScopedTemporaryFolder()
{
    if (m_Path.empty())
        return;
    // Folders removed after their contents; symbolic links are not followed.
    nftw(m_Path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ScopedTemporaryFolder::Join(const std::string& relative) const
{
    return m_Path + "/" + relative;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

std::string ExpandFolder(const std::string& text, const std::string& folder)
{
    std::string expanded;
    for (char c : text)
    {
        if (c == '@')
            expanded += folder;
        else
            expanded += c;
    }
    return expanded;
}

std::string ReadTextFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr)
        return "<missing>";
    std::string text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    fclose(file);
    return text;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string MemoryReportLabels(const std::string& text)
{
    const size_t report = text.find("##vqe:{\"type\":\"MemoryLeaks\"");
    if (report == std::string::npos)
        return "no report";
    const size_t labels = text.find("\"memoryLabels\":[", report);
    const size_t end = text.find(']', labels);
    if (labels == std::string::npos || end == std::string::npos)
        return "no labels";
    std::vector<std::string> names;
    for (size_t at = text.find("{\"", labels); at != std::string::npos && at < end; at = text.find("{\"", at + 1))
        names.push_back(text.substr(at + 2, text.find('"', at + 2) - at - 2));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

namespace
{
    std::vector<std::string>* gRecordedMessages = nullptr;

    bool RecordCleanLogEntry(LogType, const char* format, va_list arguments)
    {
        if (gRecordedMessages != nullptr)
        {
            char buffer[16384];
            vsnprintf(buffer, sizeof(buffer), format, arguments);
            // The handlers receive the message followed by an empty line.
            std::string text(buffer);
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
                text.resize(text.size() - 2);
            gRecordedMessages->push_back(text);
        }
        return true;
    }
}

namespace
{
    Mutex& ConsoleTextLock()
    {
        static Mutex mutex;
        return mutex;
    }

    std::string& ConsoleText()
    {
        static std::string text;
        return text;
    }

    bool RecordConsoleText(LogType, const char* format, va_list arguments)
    {
        char line[1024];
        va_list copy;
        va_copy(copy, arguments);
        vsnprintf(line, sizeof(line), format, copy);
        va_end(copy);
        Mutex::AutoLock lock(ConsoleTextLock());
        ConsoleText() += line;
        return false;
    }
}

ScopedConsoleTextRecorder::ScopedConsoleTextRecorder() : m_PreviousHandler(GetLogEntryHandler())
{
    {
        Mutex::AutoLock lock(ConsoleTextLock());
        ConsoleText().clear();
    }
    SetLogEntryHandler(&RecordConsoleText);
}

ScopedConsoleTextRecorder::~ScopedConsoleTextRecorder()
{
    SetLogEntryHandler(m_PreviousHandler);
    // The text's storage is the engine's: none of it may outlive the test.
    Mutex::AutoLock lock(ConsoleTextLock());
    std::string().swap(ConsoleText());
}

std::string ScopedConsoleTextRecorder::GetText() const
{
    Mutex::AutoLock lock(ConsoleTextLock());
    return ConsoleText();
}

ScopedLogRecorder::ScopedLogRecorder()
{
    gRecordedMessages = &m_Messages;
    AddCleanLogEntryHandler(&RecordCleanLogEntry);
}

ScopedLogRecorder::~ScopedLogRecorder()
{
    RemoveCleanLogEntryHandler(&RecordCleanLogEntry);
    gRecordedMessages = nullptr;
}

size_t ScopedLogRecorder::CountOf(const std::string& text) const
{
    size_t count = 0;
    for (const std::string& message : m_Messages)
        count += message == text ? 1 : 0;
    return count;
}

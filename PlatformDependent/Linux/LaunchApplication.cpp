// Forked children of this multi-threaded process call only functions that
// are safe after fork (fork, execvp, waitpid, nanosleep, write, strlen,
// _exit): every text they might write is prepared before the fork.
#include "PlatformDependent/Linux/LaunchApplication.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"

#include <errno.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

const char kOpen[] = "xdg-open";

namespace
{
    // How long a launch that does not wait watches the program: sleeps of
    // 500 us doubling each time, within this budget.
    const long kLaunchBudgetMicroseconds = 0x40000;
    const long kFirstPollSleepMicroseconds = 500;
    const int kExecFailedStatus = 255;

    void LogError(const core::string& message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    void WriteAll(int descriptor, const char* text)
    {
        size_t length = strlen(text);
        while (length > 0)
        {
            const ssize_t written = write(descriptor, text, length);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            text += written;
            length -= size_t(written);
        }
    }

    // In a forked child: replaces the process with the program; when that
    // fails writes prefix, the system's reason and suffix, and ends with 255.
    __attribute__((noreturn)) void ExecOrReport(char* const* argv, int descriptor, const char* prefix, const char* suffix)
    {
        execvp(argv[0], argv);
        const char* reason = strerrordesc_np(errno);
        WriteAll(descriptor, prefix);
        WriteAll(descriptor, reason != nullptr ? reason : "Unknown error");
        WriteAll(descriptor, suffix);
        _exit(kExecFailedStatus);
    }

    void SleepMicroseconds(long microseconds)
    {
        timespec remaining = { microseconds / 1000000, (microseconds % 1000000) * 1000 };
        while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
        {
        }
    }

    // Blocking wait that survives signals; false when the child cannot be
    // waited for.
    bool WaitForChild(pid_t child, int& status)
    {
        for (;;)
        {
            if (waitpid(child, &status, 0) == child)
                return true;
            if (errno != EINTR)
                return false;
        }
    }

    bool ExitedWithZero(int status)
    {
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The exit status of the watching child: the program's own status when it
    // exited, 0 when it still runs after the budget, and a failure otherwise.
    // A program that cannot be waited for counts as failed.
    int StatusAfterExit(int status)
    {
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return 128 + WTERMSIG(status);
        return 1;
    }

    // In the watching child: polls the program within the budget.
    __attribute__((noreturn)) void WatchProgram(pid_t program)
    {
        long slept = 0;
        long pause = kFirstPollSleepMicroseconds;
        int status = 0;
        for (;;)
        {
            const pid_t done = waitpid(program, &status, WNOHANG);
            if (done == program)
                _exit(StatusAfterExit(status));
            // A failing poll inside the budget counts as still running.
            if (slept >= kLaunchBudgetMicroseconds)
                break;
            const long step = pause < kLaunchBudgetMicroseconds - slept ? pause : kLaunchBudgetMicroseconds - slept;
            SleepMicroseconds(step);
            slept += step;
            pause *= 2;
        }
        const pid_t done = waitpid(program, &status, WNOHANG);
        if (done == 0)
            _exit(0); // still running: taken to have started
        if (done == program)
            _exit(StatusAfterExit(status));
        _exit(1);
    }
}

void OpenURL(const core::string& url)
{
    if (!url.empty() && url[0] == '-')
    {
        LogError("OpenURL: an address beginning with '-' is not opened");
        return;
    }
    const core::string failure = FormatStringUnlimited("Error: execlp(%s) ", url.c_str());
    char* const argv[] = { const_cast<char*>(kOpen), const_cast<char*>(url.c_str()), nullptr };

    // The opener runs in a grandchild that the system adopts: the player
    // neither waits for the desktop nor keeps a zombie.
    const pid_t child = fork();
    if (child < 0)
    {
        char reason[128];
        LogError(FormatString("Error spawning child process: %s", strerror_r(errno, reason, sizeof(reason))));
        return;
    }
    if (child == 0)
    {
        const pid_t opener = fork();
        if (opener == 0)
            ExecOrReport(argv, STDERR_FILENO, failure.c_str(), "\n");
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    WaitForChild(child, status);
}

bool LaunchApplication(const core::string& program, const dynamic_array<core::string>& arguments, bool quoteArguments,
    bool waitForExit)
{
    dynamic_array<core::string> texts(kMemTempAlloc);
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    for (const core::string& argument : arguments)
    {
        if (quoteArguments)
        {
            core::string quoted("\"", kMemTempAlloc);
            quoted.append(argument);
            quoted.append("\"");
            texts.push_back(quoted);
        }
        else
            texts.push_back(argument);
    }
    dynamic_array<char*> argv(kMemTempAlloc);
    argv.reserve(texts.size() + 1);
    for (core::string& text : texts)
        argv.push_back(const_cast<char*>(text.c_str()));
    argv.push_back(nullptr);
    const core::string failure = FormatStringUnlimited("Error: execv(%s): ", program.c_str());
    const char* const failureEnd = " -1\n";

    // Without waiting, a watching child starts the program and reports how it
    // ended within the budget; a program that runs on is adopted by the
    // system when the watcher ends, so it never stays a zombie of the player.
    const pid_t child = fork();
    if (child < 0)
    {
        LogError(core::string("LaunchApplication failed to launch ") + program);
        return false;
    }
    if (child == 0)
    {
        if (waitForExit)
            ExecOrReport(argv.data(), STDOUT_FILENO, failure.c_str(), failureEnd);
        const pid_t launched = fork();
        if (launched == 0)
            ExecOrReport(argv.data(), STDOUT_FILENO, failure.c_str(), failureEnd);
        if (launched < 0)
            _exit(1);
        WatchProgram(launched);
    }
    int status = 0;
    if (!WaitForChild(child, status))
        return false;
    return ExitedWithZero(status);
}

bool OpenFileWithApplication(const core::string& file, const core::string& program)
{
    dynamic_array<core::string> arguments(kMemTempAlloc);
    arguments.push_back(file);
    return LaunchApplication(program, arguments, false, false);
}

bool OpenWithDefaultApp(const core::string& file)
{
    printf_console("Opening Default Application\n");
    if (file.empty())
        return false;
    core::string argument(kMemTempAlloc);
    if (file[0] == '-')
        argument = "./";
    argument.append(file);
    return OpenFileWithApplication(argument, core::string(kOpen));
}

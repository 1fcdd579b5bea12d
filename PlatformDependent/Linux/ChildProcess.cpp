// Started with posix_spawn, never fork: in a process with many threads a
// forked child could hang on a lock that another thread held at the fork.
#include "PlatformDependent/Linux/ChildProcess.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    const char kUnknown[] = "unknown";

    void WaitFor(pid_t child, int& status)
    {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
}

core::string readDataFromChildProcess(const char* path, char* const argv[])
{
    struct stat info;
    if (path == nullptr || argv == nullptr || stat(path, &info) != 0)
        return core::string(kUnknown);

    // Close-on-exec: no other child started meanwhile inherits the pipe.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return core::string(kUnknown);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the child's standard output only.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawnError != 0)
    {
        close(pipeEnds[0]);
        char reason[128];
        const char* text = strerror_r(spawnError, reason, sizeof(reason));
        DebugStringToFile(FormatString("Error: execv(%s): %s", path, text), __FILE__, __LINE__, spawnError, kError);
        return core::string(kUnknown);
    }

    core::string output;
    bool failed = false;
    char chunk[256];
    for (;;)
    {
        const ssize_t count = read(pipeEnds[0], chunk, sizeof(chunk));
        if (count == 0)
            break;
        if (count < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            failed = true;
            break;
        }
        if (output.size() + size_t(count) > kMaxChildProcessOutput)
        {
            // It would write on for ever: stop it rather than wait.
            kill(child, SIGKILL);
            failed = true;
            break;
        }
        output.append(chunk, size_t(count));
    }
    close(pipeEnds[0]);

    int status = 0;
    WaitFor(child, status);
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return core::string(kUnknown);
    return output;
}

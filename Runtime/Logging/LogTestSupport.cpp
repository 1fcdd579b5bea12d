#include "Runtime/Logging/LogTestSupport.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

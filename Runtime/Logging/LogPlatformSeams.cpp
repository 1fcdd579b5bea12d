// POSIX stand-in for the platform service of the player log that no lower
// layer owns yet.
#include "Runtime/Logging/LogPlatformSeams.h"

#include "Runtime/Core/Containers/String.h"

#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LogPlatformSeams
{
    bool OpenWithDefaultApp(const core::string& path)
    {
        if (path.empty())
            return false;
        // A path that begins with "-" would read as an option of the tool.
        core::string argument(kMemTempAlloc);
        if (path[0] == '-')
            argument = "./";
        argument.append(path);

        // Started from a grandchild that the system adopts, so the player
        // neither waits for the desktop nor leaves a zombie behind.
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            const pid_t grandchild = fork();
            if (grandchild == 0)
            {
                char* const arguments[] = { const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()), nullptr };
                execvp(arguments[0], arguments);
                _exit(127);
            }
            _exit(grandchild < 0 ? 1 : 0);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0)
        {
            if (errno != EINTR)
                return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
}

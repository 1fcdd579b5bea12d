// POSIX stand-ins for the platform services of the player log that no
// lower layer owns yet.
#include "Runtime/Logging/LogPlatformSeams.h"

#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    core::string GetExecutablePath()
    {
        char buffer[4096];
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        if (length <= 0)
            return core::string(kMemTempAlloc);
        return core::string(buffer, size_t(length), kMemTempAlloc);
    }

    bool IsDataFolder(const core::string& folder)
    {
        static const char* const kMarkers[] = { "globalgamemanagers", "boot.config", "data.ozmar3d" };
        for (const char* marker : kMarkers)
        {
            if (IsFileCreated(AppendPathName(folder, core::string(marker, kMemTempAlloc))))
                return true;
        }
        return false;
    }
}

namespace LogPlatformSeams
{
    core::string SelectDataFolder()
    {
        if (HasARGV(core::string("datafolder", kMemTempAlloc)))
        {
            const core::string chosen = GetFirstValueForARGV(core::string("datafolder", kMemTempAlloc));
            if (!chosen.empty() && IsDataFolder(chosen))
                return core::string(chosen, kMemTempAlloc);
        }

        const core::string executable = GetExecutablePath();
        if (executable.empty())
            return core::string(kMemTempAlloc);
        const core::string folder = DeleteLastPathNameComponent(executable);
        const core::string name = DeletePathNameExtension(GetLastPathNameComponent(executable));

        core::string withSuffix(name, kMemTempAlloc);
        withSuffix.append("_Data");
        const core::string candidates[] = { withSuffix, core::string("DataSource", kMemTempAlloc), core::string("Data", kMemTempAlloc) };
        for (const core::string& candidate : candidates)
        {
            const core::string path = AppendPathName(folder, candidate);
            if (IsDataFolder(path))
                return path;
        }
        return core::string(kMemTempAlloc);
    }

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

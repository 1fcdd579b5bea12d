// POSIX stand-ins for the file-system and platform services of the player log.
#include "Runtime/Logging/LogPlatformSeams.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Argv.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    bool IsDirectory(const char* path)
    {
        struct stat info;
        return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
    }

    core::string GetHomeFolder()
    {
        const char* home = getenv("HOME");
        if (home != nullptr && home[0] != '\0')
            return core::string(home, kMemTempAlloc);
        struct passwd entry;
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
            return core::string(found->pw_dir, kMemTempAlloc);
        return core::string(kMemTempAlloc);
    }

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
            if (LogPlatformSeams::IsFileCreated(LogPlatformSeams::AppendPathName(folder, core::string(marker, kMemTempAlloc))))
                return true;
        }
        return false;
    }

    bool IsReservedInFileName(unsigned char c)
    {
        return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    }
}

namespace LogPlatformSeams
{
    bool CreateDirectoryRecursive(const core::string& path)
    {
        if (path.empty())
            return true;
        core::string partial(kMemTempAlloc);
        partial.reserve(path.size());
        for (size_t i = 0; i <= path.size(); ++i)
        {
            if (i == path.size() || (path[i] == '/' && i > 0))
            {
                if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                    return false;
            }
            if (i < path.size())
                partial.push_back(path[i]);
        }
        return IsDirectory(path.c_str());
    }

    core::string DeleteLastPathNameComponent(const core::string& path)
    {
        const size_t slash = path.rfind('/');
        if (slash == core::string::npos)
            return core::string(kMemTempAlloc);
        return core::string(path.c_str(), slash, kMemTempAlloc);
    }

    core::string AppendPathName(const core::string& folder, const core::string& name)
    {
        if (folder.empty())
            return core::string(name, kMemTempAlloc);
        if (name.empty())
            return core::string(folder, kMemTempAlloc);
        core::string joined(folder, kMemTempAlloc);
        const bool folderEndsWithSlash = joined[joined.size() - 1] == '/';
        const bool nameStartsWithSlash = name[0] == '/';
        if (folderEndsWithSlash && nameStartsWithSlash)
            joined.append(name.c_str() + 1, name.size() - 1);
        else
        {
            if (!folderEndsWithSlash && !nameStartsWithSlash)
                joined.push_back('/');
            joined.append(name);
        }
        return joined;
    }

    void ConvertSeparatorsToOzmar(core::string& path)
    {
        for (size_t i = 0; i < path.size(); ++i)
        {
            if (path[i] == '\\')
                path[i] = '/';
        }
    }

    core::string MakeFileNameValid(const core::string& name)
    {
        core::string valid(kMemTempAlloc);
        valid.reserve(name.size());
        for (size_t i = 0; i < name.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7F)
                continue;
            if (c == ' ' && valid.empty())
                continue;
            valid.push_back(IsReservedInFileName(c) ? '_' : char(c));
        }
        while (!valid.empty() && (valid[valid.size() - 1] == ' ' || valid[valid.size() - 1] == '.'))
            valid.erase(valid.size() - 1, 1);
        return valid;
    }

    bool IsFileCreated(const core::string& path)
    {
        struct stat info;
        return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    bool IsFileOrDirectoryInUse(const core::string& path)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool inUse = false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            inUse = errno == EWOULDBLOCK;
        close(fd); // also drops the probe's own lock
        return inUse;
    }

    bool MoveReplaceFile(const core::string& from, const core::string& to)
    {
        if (IsDirectory(from.c_str()))
        {
            char message[1200];
            snprintf(message, sizeof(message), "Path %s is a directory", from.c_str());
            DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
            return false;
        }
        return rename(from.c_str(), to.c_str()) == 0;
    }

    long long GetFileLength(const core::string& path)
    {
        struct stat info;
        if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        return (long long)info.st_size;
    }

    bool ReadStringFromFile(core::string_with_label<kMemTempAllocId>* out, const core::string& path)
    {
        if (out == nullptr)
            return false;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        {
            close(fd);
            return false;
        }
        out->clear();
        char buffer[4096];
        for (;;)
        {
            const ssize_t count = read(fd, buffer, sizeof(buffer));
            if (count > 0)
                out->append(buffer, size_t(count));
            else if (count == 0)
                break;
            else if (errno != EINTR)
            {
                close(fd);
                return false;
            }
        }
        close(fd);
        return true;
    }

    core::string GetPersistentDataPath()
    {
        core::string base(kMemTempAlloc);
        // A relative configuration base is invalid and ignored.
        const char* configHome = getenv("XDG_CONFIG_HOME");
        if (configHome != nullptr && configHome[0] == '/')
            base = configHome;
        else
        {
            const core::string home = GetHomeFolder();
            if (home.empty())
                return base;
            base = AppendPathName(home, core::string(".config", kMemTempAlloc));
        }
        return AppendPathName(base, core::string("ozmar3d", kMemTempAlloc));
    }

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
        const size_t slash = executable.rfind('/');
        core::string name(executable.c_str() + (slash == core::string::npos ? 0 : slash + 1), kMemTempAlloc);
        const size_t dot = name.rfind('.');
        if (dot != core::string::npos && dot > 0)
            name.resize(dot);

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

    bool BootConfigHasKey(const char* key)
    {
        (void)key;
        return false;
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

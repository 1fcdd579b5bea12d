#include "PlatformDependent/Linux/UserFoldersTestSupport.h"

#include "PlatformDependent/Linux/LocalFileSystemLinux.h"
#include "PlatformDependent/Linux/UserDataPathsInternal.h"
#include "Runtime/Logging/LogConsole.h"

#include <stdlib.h>

namespace
{
    struct FreshChild
    {
        const UserFolderEnvironment* environment;
        void (*body)(void*);
        void* userData;
    };

    void RunFreshChild(void* userData)
    {
        const FreshChild& child = *static_cast<const FreshChild*>(userData);
        // Console text goes to standard output, not to the test reporter.
        SetLogEntryHandler(nullptr);
        CloseConsole();
        static const char* const kVariables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMP", "TEMP", "TMPDIR" };
        for (const char* variable : kVariables)
            unsetenv(variable);
        for (const auto& variable : *child.environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        UserDataPathsInternal::ResetCachesForTests();
        LocalFileSystemLinux::ForgetUserAppDataFolder();
        child.body(child.userData);
    }
}

std::string RunWithFreshUserFolders(const UserFolderEnvironment& environment, void (*body)(void* userData), void* userData)
{
    FreshChild child = { &environment, body, userData };
    return ChildOutputOrFailure(RunInChildProcess(&RunFreshChild, &child));
}

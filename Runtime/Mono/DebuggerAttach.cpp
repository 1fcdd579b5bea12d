#include "Runtime/Mono/DebuggerAttach.h"

#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/CurrentThread.h"

#include <errno.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    const char kAttachVariable[] = "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER";

    bool gNativePauseShown = false;
    bool gManagedPauseShown = false;

    bool IsPauseRequested(const char* bootKey)
    {
        if (getenv(kAttachVariable) != nullptr)
            return true;
        const BootConfig::ParameterData<bool> wait(bootKey, false);
        return wait;
    }

    // The dialog program is found through the search path and gets the text
    // as one argument, never through a shell.
    void DisplayAttachDialog(const char* text, bool poll)
    {
        core::string textArgument("--text=", kMemTempAlloc);
        textArgument.append(text);
        char* const arguments[] = { const_cast<char*>("zenity"), const_cast<char*>("--info"), const_cast<char*>("--title=Debug"),
            const_cast<char*>(textArgument.c_str()), nullptr };
        pid_t child = 0;
        if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments, environ) != 0)
            return;
        for (;;)
        {
            int status = 0;
            const pid_t done = waitpid(child, &status, poll ? WNOHANG : 0);
            if (done == child || (done < 0 && errno != EINTR))
                return;
            if (done == 0)
            {
                if (PlayerConnection::IsInitialized())
                    PlayerConnection::Get().Poll();
                CurrentThread::SleepForSeconds(0.1);
            }
        }
    }
}

void GiveDebuggerChanceToAttachIfRequired()
{
    if (gNativePauseShown || !IsPauseRequested("wait-for-native-debugger"))
        return;
    DisplayAttachDialog("You can attach a native debugger now if you want", false);
    gNativePauseShown = true;
}

void GiveManagedDebuggerChanceToAttachIfRequired()
{
    if (gManagedPauseShown || !IsPauseRequested("wait-for-managed-debugger"))
        return;
    DisplayAttachDialog("You can attach a managed debugger now if you want", true);
    gManagedPauseShown = true;
}

core::string GetMonoDebuggerAgentOptions(bool flag)
{
    core::string options("--debugger-agent=transport=dt_socket,embedding=1", kMemTempAlloc);
    const bool latest = ScriptingManager::GetScriptingRuntimeVersion() != kScriptingRuntimeVersionLegacy;
    options.append(latest ? ",server=y,suspend=n" : ",defer=y");
    const char* const arguments = getenv("MONO_ARGUMENTS");
    if (arguments != nullptr && arguments[0] != '\0')
        return core::string(arguments, kMemTempAlloc);
    PlayerConnection::Initialize(SelectDataFolder().c_str(), flag);
    if (!PlayerConnection::Get().AllowDebugging())
        return core::string(kMemTempAlloc);
    const unsigned port = 56000u + PlayerConnection::Get().GetLocalGuid() % 1000u;
    char address[48];
    snprintf(address, sizeof(address), ",address=0.0.0.0:%u", port);
    options.append(address);
    printf_console("Starting managed debugger on port %u\n", port);
    return options;
}

#include "Runtime/Mono/DebuggerAttach.h"

#include "PlatformDependent/Linux/LaunchApplication.h"
#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdio.h>
#include <stdlib.h>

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

    struct DialogRequest
    {
        const char* text;
    };

    void* RunAttachDialog(void* userData)
    {
        const DialogRequest& request = *static_cast<const DialogRequest*>(userData);
        dynamic_array<core::string> arguments(kMemTempAlloc);
        arguments.push_back(core::string("--info"));
        arguments.push_back(core::string("--title=Debug"));
        arguments.push_back(core::string("--text=") + request.text);
        LaunchApplication(core::string("zenity"), arguments, false, true);
        return nullptr;
    }

    // The dialog program is found through the search path and gets the text
    // as one argument, never through a shell. It runs from a thread of its
    // own so that the main thread can serve the player connection meanwhile.
    void DisplayAttachDialog(const char* text, bool poll)
    {
        DialogRequest request = { text };
        Thread dialog;
        dialog.SetName("DebuggerAttachDialog");
        if (!dialog.Run(&RunAttachDialog, &request))
            return;
        while (poll && dialog.IsRunning())
        {
            if (PlayerConnection::IsInitialized())
                PlayerConnection::Get().Poll();
            CurrentThread::SleepForSeconds(0.1);
        }
        dialog.WaitForExit(false);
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
    // The agent runs any code a debugger sends it: only this machine may
    // reach it unless the project asks for every interface.
    const BootConfig::ParameterData<bool> listenAny("managed-debugger-listen-any", false);
    char address[48];
    snprintf(address, sizeof(address), ",address=%s:%u", listenAny ? "0.0.0.0" : "127.0.0.1", port);
    options.append(address);
    if (listenAny)
    {
        DebugStringToFile(FormatString("The managed debugger listens on all network interfaces: anyone who can reach port %u can run code in "
                                       "this player",
                              port),
            __FILE__, __LINE__, -1, kOtherWarning);
    }
    printf_console("Starting managed debugger on port %u\n", port);
    return options;
}

// Process entry of the Linux standalone player.
//
// Start-up grows one step at a time; each step here is real. What is not
// built yet is not pretended: the player says what it did and exits.

#include "PlatformDependent/Linux/SingleAppInstance.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/PlayerLog.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/BuildIdentity.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

int main(int argc, char** argv)
{
    // The memory manager serves every allocation from the first one on; make
    // sure it exists before anything else runs.
    GetMemoryManager();

    // Stored only: the initialisers may look at switches such as
    // "debugallocator".
    SetupArgv(argc, const_cast<const char**>(argv));
    RuntimeInitialize();
    // The data folder is looked for beside the executable.
    SetApplicationPath(ResolveSymlinks(core::string("/proc/self/exe")));

    // One player per user and game when asked, before the log: a refused
    // second player must not rotate the first one's log. Kept to the end of
    // the process, which releases the lock.
    if (HasARGV("single-instance") || BootConfig::HasKey("single-instance"))
    {
        static SingleAppInstance* const instance = new SingleAppInstance(GetPersistentDataPathApplicationSpecific());
        if (instance->CheckOtherInstance())
        {
            DebugStringToFile("Player is already running", __FILE__, __LINE__, -1, kError);
            RuntimeCleanup();
            return 0;
        }
    }

    // From here on console text goes to the player log (exits with 127 when
    // a requested log file cannot be opened).
    const core::string logPath = TrySetupLogFile();

    printf_console("Player: engine version %s.\n", GetOzmarBuildFullVersion());
    const bool logOnStdout = logPath.empty() || logPath == "-";
    printf_console("Player: log %s.\n", logOnStdout ? "on standard output" : logPath.c_str());
    BaseAllocator* const defaultAllocator = GetMemoryManager().GetAllocator(kMemDefault);
    printf_console("Player: memory manager up (default label served by %s).\n", defaultAllocator != nullptr ? defaultAllocator->GetName() : "nothing");
    const int argumentCount = argc > 0 ? argc - 1 : 0;
    printf_console("Player: read %d command-line argument%s%s.\n", argumentCount, argumentCount == 1 ? "" : "s",
        IsBatchmode() ? " (batch mode)" : "");
    printf_console("Player: runtime initialisation ran; no further start-up steps are built yet; exiting with 0.\n");

    RuntimeCleanup();
    return 0;
}

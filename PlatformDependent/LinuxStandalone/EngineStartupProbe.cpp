// EngineStartupProbe <case> [engine switches...]: a fresh process for the
// start-up tests. Each case runs one start-up sequence through the real
// operations and prints what it saw, one finding a line; the test compares.
//
// Cases:
//   runtime-twice            RuntimeInitialize again from another thread, RuntimeCleanup twice
//   cleanup-only             RuntimeCleanup without RuntimeInitialize
//   datafolder-again <exe>   the data folder beside <exe>, again after the folders change,
//                            again after a run-time clean-up and a new start
//   no-graphics <folder>     PlayerInitEngineNoGraphics(folder, folder), then the graphics stage and
//                            what it loaded
//                            ("-nographics" gives it the null device, as the player does)
//   graphics-twice <folder>  the stage without graphics, then the graphics stage with the null
//                            device twice, its clean-up and a third start
//   start-and-quit <folder>  the stage without graphics, PlayerCleanup(false), the run-time
//                            clean-up, then the ordinary process exit (the leak check runs)

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceArguments.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/EngineCleanup.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/PlayerCleanup.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace
{
    void Finding(const char* format, const char* text)
    {
        printf(format, text);
        printf("\n");
        fflush(stdout);
    }

    const char* YesNo(bool value)
    {
        return value ? "yes" : "no";
    }

    int RuntimeTwice()
    {
        RuntimeInitialize();
        const ThreadId mainThread = Thread::mainThreadId;
        std::thread other([] { RuntimeInitialize(); });
        other.join();
        Finding("main thread kept: %s", YesNo(pthread_equal(Thread::mainThreadId, mainThread) != 0));
        RuntimeCleanup();
        Finding("initialised after clean-up: %s", YesNo(IsRuntimeInitialized()));
        RuntimeCleanup();
        Finding("%s", "second clean-up returned");
        return 0;
    }

    int CleanupOnly()
    {
        RuntimeCleanup();
        Finding("%s", "clean-up returned");
        return 0;
    }

    bool WriteEmptyFile(const std::string& path)
    {
        FILE* file = fopen(path.c_str(), "w");
        if (file == nullptr)
            return false;
        fclose(file);
        return true;
    }

    int DataFolderAgain(const char* executable)
    {
        RuntimeInitialize();
        SetApplicationPath(core::string(executable));
        Finding("first: %s", SelectDataFolder().c_str());
        const std::string folder = std::string(executable).substr(0, std::string(executable).rfind('/'));
        const std::string better = folder + "/game_Data";
        if (mkdir(better.c_str(), 0755) != 0 || !WriteEmptyFile(better + "/boot.config"))
            return 2;
        Finding("after the folders changed: %s", SelectDataFolder().c_str());
        RuntimeCleanup();
        RuntimeInitialize();
        SetApplicationPath(core::string(executable));
        Finding("after a new start: %s", SelectDataFolder().c_str());
        RuntimeCleanup();
        return 0;
    }

    // A module's initialise callback: what exists at that step.
    void SeeStepOrder()
    {
        printf("module initialise: job system %s, type registry %s, serialized files %s, render buffers %s, screen manager %s\n",
            YesNo(GetJobQueue() != nullptr), YesNo(RTTI::GetRuntimeTypes().count > 0), YesNo(SerializedFileManager::IsInitialized()),
            YesNo(RenderBufferManager::IsInitialized()), YesNo(GetScreenManagerPtr() != nullptr));
        fflush(stdout);
    }

    void SeePreloadedPlugins()
    {
        Finding("%s", "initializedPreloadedPlugins");
    }

    int NoGraphics(const char* folder)
    {
        RuntimeInitialize();
        ModuleManager::Get().GetInitializeModuleCallbacks().Register(&SeeStepOrder);
        GlobalCallbacks::Get().initializedPreloadedPlugins.Register(&SeePreloadedPlugins);
        const bool noGraphics = PlayerInitEngineNoGraphics(core::string(folder), core::string(folder));
        Finding("PlayerInitEngineNoGraphics: %s", noGraphics ? "true" : "false");
        Finding("screen manager afterwards: %s", YesNo(GetScreenManagerPtr() != nullptr));
        if (noGraphics)
        {
            if (HasARGV(core::string("nographics")))
                g_ForcedGfxRenderer = kGfxRendererNull;
            Finding("PlayerInitEngineGraphics: %s", PlayerInitEngineGraphics(true) ? "true" : "false");
            Finding("graphics initialised: %s", YesNo(IsEngineGraphicsInitialized()));
            Finding("built-in resources initialised: %s", YesNo(BuiltinResourceManager::AreResourcesInitialized()));
            const ResourceManager* resources = GetResourceManagerPtr();
            Finding("resource entries: %s", resources != nullptr ? std::to_string(std::distance(resources->GetAll().first, resources->GetAll().second)).c_str() : "no manager");
            // The streaming module's manager, loaded like every global manager
            // once its class is registered.
            const Object* streaming = GetManagerPtrFromContext(ManagerContext::kStreamingManager);
            Finding("streaming manager: %s", streaming != nullptr ? streaming->GetType()->GetName() : "none");
            if (streaming != nullptr)
                Finding("streaming manager's module: %s", streaming->GetType()->GetModule());
        }
        RuntimeCleanup();
        Finding("built-in resources after the run-time clean-up: %s", YesNo(BuiltinResourceManager::AreResourcesInitialized()));
        return 0;
    }

    void SeeGraphicsStage(const char* when, bool started)
    {
        printf("%s: %s, exitPlayModeAfterOnEnableInEditMode callbacks %u, sRGB write %s\n", when, started ? "true" : "false",
            GlobalCallbacks::Get().exitPlayModeAfterOnEnableInEditMode.GetNumRegistered(), IsGfxDevice() ? YesNo(GetGfxDevice().GetSRGBWrite()) : "no device");
        fflush(stdout);
    }

    int GraphicsTwice(const char* folder)
    {
        RuntimeInitialize();
        const bool started = PlayerInitEngineNoGraphics(core::string(folder), core::string(folder));
        Finding("PlayerInitEngineNoGraphics: %s", started ? "true" : "false");
        if (started)
        {
            // What main does without graphics.
            g_ForcedGfxRenderer = kGfxRendererNull;
            SeeGraphicsStage("first", InitializeEngineGraphics(true));
            SeeGraphicsStage("second", InitializeEngineGraphics(true));
            CleanupEngineGraphics();
            Finding("graphics initialised after its clean-up: %s", YesNo(IsEngineGraphicsInitialized()));
            SeeGraphicsStage("after the clean-up", InitializeEngineGraphics(true));
            CleanupEngineGraphics();
        }
        RuntimeCleanup();
        return 0;
    }

    // A playerQuit callback: its preference must reach the file.
    void SetPreferenceAtQuit()
    {
        PlayerPrefs::SetString(core::string("set at quit"), core::string("by a playerQuit callback"));
    }

    void SeeConnectionDuringObjectCleanup()
    {
        Finding("player connection during the object clean-up: %s", YesNo(PlayerConnection::IsInitialized()));
    }

    int StartAndQuit(const char* folder)
    {
        RuntimeInitialize();
        GlobalCallbacks::Get().playerQuit.Register(&SetPreferenceAtQuit);
        GlobalCallbacks::Get().shutdownAfterCleanupAllObjects.Register(&SeeConnectionDuringObjectCleanup);
        const bool started = PlayerInitEngineNoGraphics(core::string(folder), core::string(folder));
        Finding("PlayerInitEngineNoGraphics: %s", started ? "true" : "false");
        if (started)
        {
            Finding("preferences file: %s", PlayerPrefs::GetPrefsName().c_str());
            Finding("PlayerCleanup: %s", PlayerCleanup(false) ? "true" : "false");
            Finding("player connection afterwards: %s", YesNo(PlayerConnection::IsInitialized()));
            Finding("job system afterwards: %s", YesNo(GetJobQueue() != nullptr));
        }
        GlobalCallbacks::Get().playerQuit.Unregister(&SetPreferenceAtQuit);
        GlobalCallbacks::Get().shutdownAfterCleanupAllObjects.Unregister(&SeeConnectionDuringObjectCleanup);
        RuntimeCleanup();
        Finding("%s", "run-time clean-up returned");
        fflush(stdout);
        // The ordinary exit: what the clean-ups left is reported as a leak.
        exit(0);
    }

    int Run(int argc, char** argv)
    {
        if (argc < 2)
            return 2;
        // The engine sees the switches after the case and its argument.
        const char* const name = argv[1];
        const int skipped = argc >= 3 && argv[2][0] != '-' ? 2 : 1;
        const char* const argument = skipped == 2 ? argv[2] : nullptr;
        argv[skipped] = argv[0];
        SetupArgv(argc - skipped, const_cast<const char**>(argv + skipped));

        if (strcmp(name, "runtime-twice") == 0)
            return RuntimeTwice();
        if (strcmp(name, "cleanup-only") == 0)
            return CleanupOnly();
        if (strcmp(name, "datafolder-again") == 0 && skipped == 2)
            return DataFolderAgain(argument);
        if (strcmp(name, "no-graphics") == 0 && skipped == 2)
            return NoGraphics(argument);
        if (strcmp(name, "graphics-twice") == 0 && skipped == 2)
            return GraphicsTwice(argument);
        if (strcmp(name, "start-and-quit") == 0 && skipped == 2)
            return StartAndQuit(argument);
        return 2;
    }
}

int main(int argc, char** argv)
{
    const int result = Run(argc, argv);
    fflush(stdout);
    fflush(stderr);
    // Engine state that only the engine clean-up would free is left to the
    // process's end.
    _exit(result);
}

#include "Runtime/Misc/EngineStartup.h"

#include "PlatformDependent/Linux/GLContextLinux.h"
#include "PlatformDependent/Linux/OzmarDisplayManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalManagerLoading.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerFrameSystems.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Mono/DebuggerAttach.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Network/ProfilerConnection.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/FrameDebugger.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BuildIdentity.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

namespace
{
    profiling::Marker gInitializePlayerMarker(profiling::kLoading, "Initialize Player", 0);
    profiling::Marker gInitializeGraphicsMarker(profiling::kRender, "Initialize Graphics", 0);
    profiling::Marker gInitializeEngineGraphicsMarker(profiling::kRender, "InitializeEngineGraphics", 0);
    profiling::Marker gPlayerInitStateMarker(profiling::kOther, "PlayerInitState", 0);

    // Main thread only.
    bool gEngineGraphicsInitialized = false;

    profiling::Marker gClearIntermediateRenderersMarker(profiling::kRender, "RendererScene.ClearIntermediateRenderers", 0);

    void ClearIntermediateRenderers()
    {
        PROFILER_AUTO(gClearIntermediateRenderersMarker);
        GetRendererScene().ClearIntermediateRenderers();
    }

    // The device writes sRGB exactly when the colour space is linear.
    void SetSRGBWriteFromColorSpace()
    {
        GetGfxDevice().SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);
    }
}

bool IsEngineGraphicsInitialized()
{
    return gEngineGraphicsInitialized;
}

void ClearEngineGraphicsInitialized()
{
    gEngineGraphicsInitialized = false;
}

bool InitializeEngineNoGraphics()
{
    Thread::mainThreadId = CurrentThread::GetID();

    PlayerConnection::Initialize(SelectDataFolder().c_str(), false);
    InstallPlayerConnectionLogging(true);
    ProfilerConnection::Initialize();
    FrameDebugger::Initialize();
    PlayerConnection::Get().Poll();

    // The run-time initialisation made the one job system; nothing is made here.
    AssertMsg(GetJobQueue() != nullptr, "No job queue. Did the run-time initialisation run?");
    InitializeBatchDelete();

    RegisterAllClasses();
    TypeManager::Get().InitializeAllTypes();

    ExecutionOrderManager::InitializeClass();
    AwakeFromLoadQueue::InitializeClass();
    ManagedAttributeManager::InitializeClass();

    SerializedFileManager::Initialize();
    InitializeAsyncReadManager();

    MessageHandler::Get().Initialize(TypeOf<Object>());
    ManagerContextInitializeClasses();

    RenderBufferManager::InitRenderBufferManager();

    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.GetInitializeModuleCallbacks().Invoke();

    InitScreenManager();
    OzmarDisplayManager_Initialize();

    InitFloatExceptions();
    InputInit();

    TypeManager::Get().CallInitializeTypes();

    InitPlayerLoopCallbacks();
    return true;
}

bool PlayerInitEngineNoGraphics(const core::string& dataFolder, const core::string& resourcesFolder)
{
    PROFILER_AUTO(gInitializePlayerMarker);

    GiveDebuggerChanceToAttachIfRequired();
    GetFileSystem().SetCurrentDirectory(dataFolder);
    InitPathNamePersistentManager();
    AddPathRemapsForBuiltinResources(resourcesFolder);

    if (!InitializeEngineNoGraphics())
    {
        printf_console("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }

    GetFileSystem().MountDataFolderFileSystem(dataFolder, AppendPathName(dataFolder, core::string("data.ozmar3d", kMemTempAlloc)));

    if (!IsFileCreated(AppendPathName(dataFolder, core::string("globalgamemanagers", kMemTempAlloc))))
    {
        printf_console("No GlobalGameManagers file was found at %s, quitting player!\n", dataFolder.c_str());
        return false;
    }

    const core::string settingsError = PlayerLoadSettingsAndInput(core::string("globalgamemanagers", kMemTempAlloc));
    if (!settingsError.empty())
    {
        printf_console("PlayerInitEngineNoGraphics settings: %s\n", settingsError.c_str());
        return false;
    }

    INVOKE_GLOBAL_CALLBACK(initializedPreloadedPlugins);
    return true;
}

bool InitializeEngineGraphics(bool batchMode)
{
    if (gEngineGraphicsInitialized)
        return true;

    PROFILER_AUTO(gInitializeEngineGraphicsMarker);
    printf_console("Initialize engine version: %s\n", GetOzmarBuildFullVersion());
    SetGraphicsBatchMode(batchMode);

    // The device layer reports its own failure.
    if (!InitializeGfxDevice())
        return false;

    TypeManager::Get().CallPostInitializeTypes();
    MessageHandler::Get().ResolveCallbacks();
    GetBuiltinResourceManager().InitializeAllResources();

    // A start after a clean-up finds it registered already.
    CallbackArray& exitPlayMode = GlobalCallbacks::Get().exitPlayModeAfterOnEnableInEditMode;
    if (!exitPlayMode.IsRegistered(&ClearIntermediateRenderers))
        exitPlayMode.Register(&ClearIntermediateRenderers);

    gEngineGraphicsInitialized = true;
    SetSRGBWriteFromColorSpace();
    INVOKE_GLOBAL_CALLBACK(initializedEngineGraphics);
    return true;
}

bool PlayerInitEngineGraphics(bool batchMode)
{
    PROFILER_AUTO(gInitializeGraphicsMarker);

    if (!InitializeEngineGraphics(batchMode))
    {
        printf_console("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }

    const core::string unsupported = GetGraphicsCaps().CheckGPUSupported();
    if (!unsupported.empty())
    {
        printf_console("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }

    GiveManagedDebuggerChanceToAttachIfRequired();

    // Every slot not loaded yet.
    const core::string managersError = PlayerLoadGlobalManagers(core::string("globalgamemanagers", kMemTempAlloc),
        core::string("globalgamemanagers.assets", kMemTempAlloc), 0xFFFFFFFFu);
    if (!managersError.empty())
    {
        printf_console("PlayerInitEngineGraphics: %s\n", managersError.c_str());
        return false;
    }

    SetSRGBWriteFromColorSpace();
    INVOKE_GLOBAL_CALLBACK(doneInitializingEngineGraphics);
    return true;
}

void PlayerInitState()
{
    PROFILER_AUTO(gPlayerInitStateMarker);
    MessageData paused;
    paused.SetData(GetPlayerPause() == kPlayerPaused, TypeOf<bool>());
    SendMessageToEveryone(kPlayerPauseMessage, paused);
    SetPlayerFocus(IsPlayerFocused(), true);
    if (PlayerConnection::IsInitialized() && PlayerConnection::Get().AllowDebugging())
        SetPlayerSettingsRunInBackground(true);
}

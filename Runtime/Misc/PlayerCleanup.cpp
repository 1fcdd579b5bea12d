#include "Runtime/Misc/PlayerCleanup.h"

#include "Generated/ApplicationProxy.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/EngineCleanup.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoInitialization.h"
#include "Runtime/Network/ConnectionMessageID.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Network/ProfilerConnection.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    void CleanupPlayerConnection()
    {
        if (!PlayerConnection::IsInitialized())
            return;
        PlayerConnection& connection = PlayerConnection::Get();
        connection.SendMessage(GeneralConnection::kAllPlayers, ConnectionMessageID::kApplicationQuitMessage, nullptr, 0,
            GeneralConnection::kSendNonBlocking);
        connection.WaitForFinish();
        connection.DisconnectAll();
        PlayerConnection::Cleanup();
    }
}

bool NotifyPlayerQuit(bool force)
{
    // The engine never got as far as the settings: nothing to ask.
    if (GetPlayerSettingsPtr() == nullptr)
        return true;

    InputManager& input = GetInputManager();
    input.RequestQuit(0);
    SendMessageToEveryone(kPlayerQuitMessage, MessageData());
    const bool agreed = Scripting::OzmarEngine::ApplicationProxy::Internal_ApplicationWantsToQuit();
    if (!force)
    {
        if (!agreed)
        {
            input.CancelQuit();
            return false;
        }
        // A handler may have cancelled the quit.
        if (!input.GetShouldQuit() && !input.GetQuitRequested())
            return false;
    }

    Scripting::OzmarEngine::ApplicationProxy::Internal_ApplicationQuit();
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(kCursorLockNone);
        screen->SetAllowCursorLock(false, kCursorLockDisallowPauseOrQuit);
    }
    StopPreloadManager();
    if (RuntimeSceneManager* scenes = GetSceneManagerPtr())
        scenes->ClearAndUnloadWaitingForLoadingScenes();
    return true;
}

bool PlayerCleanup(bool force)
{
    // Restored on a refusal: a player that was paused must not run frames
    // while its time and audio stay paused.
    const PlayerPause before = GetPlayerPause();
    SetPlayerPauseDirect(kPlayerPaused);
    if (!NotifyPlayerQuit(force))
    {
        SetPlayerPauseDirect(before);
        return false;
    }

    INVOKE_GLOBAL_CALLBACK(playerQuit);

    ReleasePreloadManager();
    PlayerPrefs::Sync();
    profiler_cleanup_gfx_resources();
    InputShutdown();
    CleanupEngine();
    CleanupPersistentManager();
    CleanupAsyncReadManager();
    // A player whose runtime never started (an engine-only start) has none to stop.
    if (IsMonoInitialized())
        CleanupMono();
    JobSystem::DestroyJobSystem();
    CleanupStdConverters();
    ProfilerConnection::Cleanup();

    CleanupPlayerConnection();
    return true;
}

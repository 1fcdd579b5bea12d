#include "Runtime/Misc/PlayerApplicationState.h"

#include "Generated/ApplicationProxy.h"
#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IDirector.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Profiler/FrameDebugger.h"

MessageIdentifier kPlayerPauseMessage("OnApplicationPause", MessageIdentifier::kSendToScripts, TypeOf<bool>());
MessageIdentifier kPlayerFocusMessage("OnApplicationFocus", MessageIdentifier::kSendToScripts, TypeOf<bool>());
MessageIdentifier kPlayerQuitMessage("OnApplicationQuit", MessageIdentifier::kSendToScripts);

namespace
{
    // Main thread only.
    bool gPlayerFocused = true;

    void SendToEveryone(const MessageIdentifier& message, bool value)
    {
        MessageData data;
        data.SetData(value, TypeOf<bool>());
        SendMessageToEveryone(message, data);
    }
}

void SetPlayerPause(PlayerPause pause, bool notify)
{
    const PlayerPause current = GetPlayerPause();
    IVRDevice* const vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && !vrDevice->CanSetPlayerPauseValue(current, pause))
        return;
    if (pause == current || (current == kPlayerPaused && pause == kPlayerPausing))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;

    // Modules that are not part of the build are skipped.
    const bool applicationPaused = pause != kPlayerRunning;
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPause(applicationPaused);
    if (IDirector* director = GetIDirector())
        director->SetApplicationPause(applicationPaused);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPause(pause == kPlayerPaused);

    ScreenManager* const screen = GetScreenManagerPtr();
    if (pause == kPlayerRunning)
    {
        if (screen != nullptr)
            screen->SetAllowCursorLock(true, kCursorLockDisallowPauseOrQuit);
        ResetInputAfterPause();
        // Once more after the reset, which may change what the lock depends on.
        if (screen != nullptr)
            screen->SetAllowCursorLock(true, kCursorLockDisallowPauseOrQuit);
    }
    else if (screen != nullptr)
    {
        if (pause == kPlayerPaused)
            screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false, kCursorLockDisallowPauseOrQuit);
    }

    SetPlayerPauseDirect(pause);
    if (pause == kPlayerPausing)
        return;

    const bool paused = pause == kPlayerPaused;
    if (notify)
    {
        INVOKE_GLOBAL_CALLBACK(playerPaused, paused);
        SendToEveryone(kPlayerPauseMessage, paused);
    }
    if (vrDevice != nullptr)
        vrDevice->SetPause(paused);
}

void SetPlayerFocus(bool focused, bool force)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetAllowCursorLock(focused, kCursorLockDisallowFocus);
    if (GetBuildSettingsPtr() == nullptr)
        return;
    if (focused == gPlayerFocused && !force)
        return;
    gPlayerFocused = focused;
    if (!focused)
        ResetInput();

    Scripting::OzmarEngine::ApplicationProxy::InvokeFocusChanged(focused);
    SendToEveryone(kPlayerFocusMessage, focused);
}

bool IsPlayerFocused()
{
    return gPlayerFocused;
}

bool GetPlayerSettingsRunInBackground()
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetRunInBackground();
}

void SetPlayerSettingsRunInBackground(bool runInBackground)
{
    PlayerSettings* const settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->GetRunInBackground() == runInBackground)
        return;
    settings->SetRunInBackground(runInBackground);
    if (runInBackground)
        SetPlayerPause(kPlayerRunning, true);
}

bool GetPlayerShouldRunInBackground()
{
    if (GetPlayerSettingsPtr() == nullptr)
        return false;
    if (FrameDebugger::IsLocalEnabled())
        return true;
    const IVRDevice* const vrDevice = GetIVRDevice();
    if (vrDevice != nullptr && vrDevice->GetPlayerShouldRunInBackground())
        return true;
    return GetPlayerSettingsRunInBackground();
}

#include "PlatformDependent/LinuxStandalone/PlayerMainLoop.h"

#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Input/InputBackend.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerCleanup.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Utilities/Argv.h"

PlayerMainLoop::~PlayerMainLoop()
{
    if (m_FirstSceneLoad != nullptr)
        m_FirstSceneLoad->Release();
}

void PlayerMainLoop::BeginSplashPhase(AsyncOperation* firstSceneLoad)
{
    m_FirstSceneLoad = firstSceneLoad;
    m_ShowingSplashScreen = true;
}

void PlayerMainLoop::RunSplashPass()
{
    GetPreloadManager().UpdatePreloading();
    DrawSplashScreen(!IsSplashScreenFadeComplete());
    if (IsSplashScreenFadeComplete() && m_FirstSceneLoad != nullptr)
    {
        m_FirstSceneLoad->SetAllowSceneActivation(true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        m_FirstSceneLoad->Release();
        m_FirstSceneLoad = nullptr;
        PlayerInitState();
        // The closing fade starts once the scene is ready.
        BeginSplashScreenFade();
    }
    if (IsSplashScreenFinished())
        m_ShowingSplashScreen = false;
}

void PlayerMainLoop::RunFrame()
{
    InputProcess();
    const PlayerPause pause = GetPlayerPause();
    if (pause == kPlayerPaused)
    {
        INVOKE_GLOBAL_CALLBACK(whilePaused);
        return;
    }
    if (pause == kPlayerPausing)
    {
        SetPlayerPause(kPlayerPaused, true);
        EnableScreenSaver(true);
    }
    // Scripts may have changed it during the last frame.
    SetIsBatchmode(m_BatchMode);
    PlayerLoop();
}

bool PlayerMainLoop::RunPass()
{
    InputManager& input = GetInputManager();
    if (!m_AlreadyClosing)
    {
        if (input.GetShouldQuit())
            m_AlreadyClosing = true;
        else if (m_ShowingSplashScreen)
            RunSplashPass();
        else
            RunFrame();
    }

    if (!input.GetShouldQuit())
        return true;
    m_ExitCode = input.GetExitCode();
    if (m_AlreadyClosing)
        return false;
    m_Initialized = false;
    if (PlayerCleanup(false))
    {
        m_AlreadyClosing = true;
        return false;
    }
    // The scripts refused: the request is cleared and the player goes on.
    m_Initialized = true;
    return true;
}

int PlayerMainLoop::Run()
{
    while (RunPass())
    {
    }
    return m_ExitCode;
}

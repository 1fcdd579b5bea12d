#include "PlatformDependent/LinuxStandalone/PlayerMainLoop.h"

#include "PlatformDependent/Linux/SDLWindow.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerCleanup.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/Argv.h"

void PlayerMainLoop::RunFrame()
{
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

#include "Runtime/Input/InputBackend.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
    bool g_UseOldInput = true;
    bool g_UseNewInput = false;
    MouseInputState gMouseInput;
}

void InputInit()
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    // The native system's keyboard, mouse, joystick and controller devices
    // start with that system; the switch is what the event pump reads.
    if (settings != nullptr && settings->GetEnableNativePlatformBackendsForNewInputSystem())
        g_UseNewInput = true;
    if (settings != nullptr && settings->GetDisableOldInputManagerSupport())
    {
        printf_console("Disable old input system\n");
        g_UseOldInput = false;
        return;
    }
    gMouseInput = MouseInputState();
}

bool IsOldInputEnabled()
{
    return g_UseOldInput;
}

bool IsNewInputEnabled()
{
    return g_UseNewInput;
}

MouseInputState& GetMouseInputState()
{
    return gMouseInput;
}

void ResetInput()
{
    gMouseInput.motion = Vector2f(0, 0);
    // The process's input manager exists for the whole run.
    if (g_UseOldInput)
        GetInputManager().ResetInputAxes();
}

void ResetInputAfterPause()
{
    ResetInput();
}

void InputShutdown()
{
}

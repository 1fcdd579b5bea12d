#include "Runtime/Input/InputBackend.h"

#include "PlatformDependent/Linux/NativeEvents.h"
#include "PlatformDependent/Linux/SDLWindow.h"
#include "PlatformDependent/Linux/ScreenManagerLinux.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/PlayerApplicationState.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
    bool g_UseOldInput = true;
    bool g_UseNewInput = false;
    MouseInputState gMouseInput;

    // The window system's event types and window event identifiers.
    const int kNativeQuitEvent = 0x100;
    const int kNativeWindowEvent = 0x200;
    const int kNativeWindowMoved = 4;
    const int kNativeWindowResized = 5;
    const int kNativeWindowFocusGained = 12;
    const int kNativeWindowFocusLost = 13;
    const int kNativeWindowClose = 14;

    // The player's one screen manager is the Linux one.
    ScreenManagerLinux* InputScreenManagerLinux()
    {
        return static_cast<ScreenManagerLinux*>(GetScreenManagerPtr());
    }

    // The window's close button and the window system's quit end the player
    // as a normal quit.
    void RequestQuitFromWindowSystem()
    {
        GetInputManager().RequestQuit(0);
    }

    void ProcessWindowEvent(void* event)
    {
        ScreenManagerLinux* const screen = InputScreenManagerLinux();
        switch (GetTypeFromWindowEvent(event))
        {
            case kNativeWindowMoved:
                if (screen != nullptr)
                {
                    const int display = GetWindowDisplayIndex(screen->GetWindow());
                    if (display >= 0)
                        screen->SetDisplayIndex(display);
                }
                break;
            case kNativeWindowResized:
                if (screen != nullptr)
                {
                    int width = 0;
                    int height = 0;
                    GetDimensionsFromResizeEvent(event, &width, &height);
                    screen->HandleResolutionChange(width, height);
                }
                break;
            case kNativeWindowFocusGained:
                SetPlayerFocus(true, false);
                if (screen != nullptr)
                {
                    SetPlayerPause(kPlayerRunning, true);
                    screen->SetAllowCursorLock(true, kCursorLockDisallowFocus);
                }
                break;
            case kNativeWindowFocusLost:
                SetPlayerFocus(false, false);
                if (screen != nullptr)
                {
                    screen->SetAllowCursorLock(false, kCursorLockDisallowFocus);
                    if (!GetPlayerShouldRunInBackground())
                        SetPlayerPause(kPlayerPausing, true);
                }
                break;
            case kNativeWindowClose:
                RequestQuitFromWindowSystem();
                break;
            default:
                break;
        }
    }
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

void InputProcess()
{
    const int size = GetSizeOfNativeEvent();
    void* const event = malloc_internal(size_t(size), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    while (PopNativeEvent(event))
        ProcessEvent(event);
    free_alloc_internal(event, kMemTempAlloc);
}

void ProcessEvent(void* event)
{
    const int type = GetTypeFromEvent(event);
    if (GetPlayerPause() == kPlayerPaused && type != kNativeWindowEvent)
        return;
    if (type == kNativeQuitEvent)
        RequestQuitFromWindowSystem();
    else if (type == kNativeWindowEvent)
        ProcessWindowEvent(event);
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

#include "Runtime/Input/InputBackend.h"

#include "Runtime/Input/InputManager.h"

void ResetInput()
{
    // The process's input manager exists for the whole run.
    GetInputManager().ResetInputAxes();
}

void ResetInputAfterPause()
{
    ResetInput();
}

void InputShutdown()
{
}

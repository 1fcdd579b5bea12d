#include "Runtime/Input/ApplicationQuitBindings.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoFunctions.h"

void Application_CUSTOM_Quit(int exitCode)
{
    GetInputManager().RequestQuit(exitCode);
}

void Application_CUSTOM_CancelQuit()
{
    GetInputManager().CancelQuit();
}

void RegisterApplicationQuitBindings()
{
    mono_add_internal_call("OzmarEngine.Application::Quit", reinterpret_cast<const void*>(&Application_CUSTOM_Quit));
    mono_add_internal_call("OzmarEngine.Application::CancelQuit", reinterpret_cast<const void*>(&Application_CUSTOM_CancelQuit));
}

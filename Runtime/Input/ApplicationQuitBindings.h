#pragma once
// The scripts' quit request: "OzmarEngine.Application::Quit" sets the input
// manager's quit request with the exit code, "OzmarEngine.Application::CancelQuit"
// clears it (a wantsToQuit or quitting handler may cancel). The internal-call
// registration of the core runtime registers both.

void Application_CUSTOM_Quit(int exitCode);
void Application_CUSTOM_CancelQuit();

// Adds both to the running managed runtime.
void RegisterApplicationQuitBindings();

#include "Runtime/Input/InputManager.h"

namespace
{
    // Constant-initialised: usable from a signal handler at any time.
    InputManager gInputManager;
}

void InputManager::RequestQuit(int exitCode)
{
    m_ExitCode.store(exitCode, std::memory_order_relaxed);
    m_QuitRequested.store(true, std::memory_order_relaxed);
    m_ShouldQuit.store(true, std::memory_order_relaxed);
}

void InputManager::CancelQuit()
{
    m_ShouldQuit.store(false, std::memory_order_relaxed);
    m_QuitRequested.store(false, std::memory_order_relaxed);
    m_ExitCode.store(0, std::memory_order_relaxed);
}

InputManager& GetInputManager()
{
    return gInputManager;
}

#pragma once
// The input manager's quit request: every request to quit (the scripts'
// Application.Quit, the window's close event, the interrupt signal) sets
// both flags and the exit code, the scripts' Application.CancelQuit clears
// them. The main loop polls the first flag and reads the exit code before
// it runs the quit sequence, whose refusal clears them again. The axes and
// the rest of input come with the input system. Main thread, but for the
// interrupt signal, which only sets: the fields are lock-free atomics.

#include <atomic>

class InputManager
{
public:
    void RequestQuit(int exitCode);
    void CancelQuit();

    // The flag the main loop polls.
    bool GetShouldQuit() const { return m_ShouldQuit.load(std::memory_order_relaxed); }
    // Set with the first; a handler that cancels clears both.
    bool GetQuitRequested() const { return m_QuitRequested.load(std::memory_order_relaxed); }
    int GetExitCode() const { return m_ExitCode.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_ShouldQuit { false };
    std::atomic<bool> m_QuitRequested { false };
    std::atomic<int> m_ExitCode { 0 };
};

// The process's one; it holds nothing to free.
InputManager& GetInputManager();

#pragma once
// The input manager's quit request: every request to quit (the scripts'
// Application.Quit, the window's close event, the interrupt signal) sets
// both flags and the exit code, the scripts' Application.CancelQuit clears
// them. The main loop polls the first flag and reads the exit code before
// it runs the quit sequence, whose refusal clears them again. The axes and
// the rest of input come with the input system. Main thread, but for the
// interrupt signal, which only sets: the fields are lock-free atomics.

#include "Runtime/Input/InputAxis.h"

#include <atomic>
#include <vector>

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

    // The frame's input steps (main thread). The axes and key states come
    // with the input system; until then the steps only count their passes,
    // which is what the frame's order can be checked against.
    void ProcessInput() { ++m_ProcessInputCount; }
    void InputEndFrame() { ++m_EndFrameCount; }
    void ResetInputAxes() { ++m_AxesResetCount; }
    int GetProcessInputCount() const { return m_ProcessInputCount; }
    int GetInputEndFrameCount() const { return m_EndFrameCount; }
    int GetInputAxesResetCount() const { return m_AxesResetCount; }

    // The configured axes, in their order.
    std::vector<InputAxis>& GetAxes() { return m_Axes; }

    // Whether a text field has input focus; the GUI sets it as focus moves.
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool focused) { m_TextFieldInput = focused; }

private:
    std::atomic<bool> m_ShouldQuit { false };
    std::atomic<bool> m_QuitRequested { false };
    std::atomic<int> m_ExitCode { 0 };
    int m_ProcessInputCount = 0;
    int m_EndFrameCount = 0;
    int m_AxesResetCount = 0;
    bool m_TextFieldInput = false;
    std::vector<InputAxis> m_Axes;
};

// The process's one; whoever fills its axes empties them again.
InputManager& GetInputManager();

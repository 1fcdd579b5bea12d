#pragma once
// The player's main loop once start-up is done: one pass after the other
// until a quit request is accepted. A quit already requested when a pass
// begins (during start-up, or by the interrupt signal between passes) ends
// the loop without the quit clean-up; a quit requested by a frame runs the
// clean-up, which scripts may refuse. Main thread.

class PlayerMainLoop
{
public:
    explicit PlayerMainLoop(bool batchMode) : m_BatchMode(batchMode) {}

    // Until the player closes; the quit request's exit code.
    int Run();
    // One pass; false once the loop ends.
    bool RunPass();

    // True while frames run; false during start-up and the quit clean-up.
    bool IsInitialized() const { return m_Initialized; }
    void SetInitialized(bool initialized) { m_Initialized = initialized; }
    bool IsAlreadyClosing() const { return m_AlreadyClosing; }
    int GetExitCode() const { return m_ExitCode; }

private:
    void RunFrame();

    bool m_BatchMode;
    bool m_Initialized = false;
    bool m_AlreadyClosing = false;
    int m_ExitCode = 0;
};

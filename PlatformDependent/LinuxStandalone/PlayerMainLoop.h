#pragma once
// The player's main loop once start-up is done: one pass after the other
// until a quit request is accepted. A quit already requested when a pass
// begins (during start-up, or by the interrupt signal between passes) ends
// the loop without the quit clean-up; a quit requested by a frame runs the
// clean-up, which scripts may refuse. Main thread.

class AsyncOperation;

class PlayerMainLoop
{
public:
    explicit PlayerMainLoop(bool batchMode) : m_BatchMode(batchMode) {}
    // Releases a first-scene load still held.
    ~PlayerMainLoop();
    PlayerMainLoop(const PlayerMainLoop&) = delete;
    PlayerMainLoop& operator=(const PlayerMainLoop&) = delete;

    // The splash phase: passes advance loading and draw the splash, no
    // frame runs; once the splash's fade is complete the first scene's load
    // (held back from activating; the loop takes the caller's reference)
    // activates and is waited for, and the player state is announced; the
    // phase ends when the splash is finished.
    void BeginSplashPhase(AsyncOperation* firstSceneLoad);
    bool IsShowingSplashScreen() const { return m_ShowingSplashScreen; }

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
    void RunSplashPass();

    bool m_BatchMode;
    bool m_Initialized = false;
    bool m_AlreadyClosing = false;
    int m_ExitCode = 0;
    bool m_ShowingSplashScreen = false;
    AsyncOperation* m_FirstSceneLoad = nullptr;
};

#pragma once
// The frame debugger, as a state that is never enabled: only an editor could
// switch it on, and the player speaks to no editor yet. Every call is the
// answer of a frame debugger that is off.

namespace FrameDebugger
{
    inline void Initialize() {}
    inline void Cleanup() {}

    // Whether frames run under the frame debugger; PlayerLoop is only called then.
    inline bool IsLocalEnabled() { return false; }
    inline void PlayerLoop() {}

    inline void EnterOffscreenRendering() {}
    inline void LeaveOffscreenRendering() {}
    inline void EnterGameViewRendering() {}
    inline void LeaveGameViewRendering() {}
}

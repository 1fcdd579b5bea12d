#pragma once
// Installed by the audio module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAudio
{
public:
    virtual ~IAudio() {}

    // The player's pause (any state but running) and its quit.
    virtual void SetApplicationPause(bool) {}
    virtual void StopVideoTextures() {}
};

IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);

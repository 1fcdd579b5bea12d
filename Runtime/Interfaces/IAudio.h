#pragma once
// Installed by the audio module.
// The module declares its operations here; the core only tests for null and
// calls through.

class AudioCustomFilter;
class AudioDSP;
class MonoBehaviour;

class IAudio
{
public:
    virtual ~IAudio() {}

    // The player's pause (any state but running) and its quit.
    virtual void SetApplicationPause(bool) {}
    virtual void StopVideoTextures() {}

    // A script's audio filter: one that calls the behaviour's
    // OnAudioFilterRead, its processing unit (made on first request) and
    // bypass, and its deletion. The module overrides them.
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) { return nullptr; }
    virtual AudioDSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) { return nullptr; }
    virtual AudioDSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) { return nullptr; }
    virtual void SetBypassOnDSP(AudioDSP*, bool) {}
    virtual void DeleteAudioCustomFilter(AudioCustomFilter*) {}
};

IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);

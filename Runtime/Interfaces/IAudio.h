#pragma once
// Installed by the audio module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAudio
{
public:
    virtual ~IAudio() {}
};

IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);

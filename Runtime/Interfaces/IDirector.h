#pragma once
// Installed by the director module (playable graphs and their manager).
// The module declares its operations here; the core only tests for null and
// calls through.

class IDirector
{
public:
    virtual ~IDirector() {}

    // The player's pause (any state but running): the director manager
    // holds its graphs that follow the game clock.
    virtual void SetApplicationPause(bool) {}
};

IDirector* GetIDirector();
void SetIDirector(IDirector* implementation);

#pragma once
// Installed by the wind manager's constructor; it is never removed.
// The module declares its operations here; the core only tests for null and
// calls through.

class IWind
{
public:
    virtual ~IWind() {}
};

IWind* GetIWind();
void SetIWind(IWind* implementation);

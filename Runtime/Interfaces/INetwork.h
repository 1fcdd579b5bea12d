#pragma once
// Installed by the multiplayer transport manager.
// The module declares its operations here; the core only tests for null and
// calls through.

class INetwork
{
public:
    virtual ~INetwork() {}
};

INetwork* GetINetwork();
void SetINetwork(INetwork* implementation);

#pragma once
// Installed by the animation state network provider.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation);

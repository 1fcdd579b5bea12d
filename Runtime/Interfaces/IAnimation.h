#pragma once
// Installed by the animation module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAnimation
{
public:
    virtual ~IAnimation() {}
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* implementation);

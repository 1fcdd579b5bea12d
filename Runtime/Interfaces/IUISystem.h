#pragma once
// Installed by the canvas manager, once; it is never removed.
// The module declares its operations here; the core only tests for null and
// calls through.

class IUISystem
{
public:
    virtual ~IUISystem() {}
};

IUISystem* GetIUISystem();
void SetIUISystem(IUISystem* implementation);

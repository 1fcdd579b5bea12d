#pragma once
// Installed by the input module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IInput
{
public:
    virtual ~IInput() {}
};

IInput* GetIInput();
void SetIInput(IInput* implementation);

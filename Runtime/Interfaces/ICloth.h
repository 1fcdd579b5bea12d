#pragma once
// Installed by the cloth module.
// The module declares its operations here; the core only tests for null and
// calls through.

class ICloth
{
public:
    virtual ~ICloth() {}
};

ICloth* GetICloth();
void SetICloth(ICloth* implementation);

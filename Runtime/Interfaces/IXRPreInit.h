#pragma once
// Installed by the XR pre-initialisation object's constructor and destructor.
// The module declares its operations here; the core only tests for null and
// calls through.

class IXRPreInit
{
public:
    virtual ~IXRPreInit() {}
};

IXRPreInit* GetIXRPreInit();
void SetIXRPreInit(IXRPreInit* implementation);

#pragma once
// Installed by the XR display subsystem descriptor when it is discovered or cleaned up.
// The module declares its operations here; the core only tests for null and
// calls through.

class IVRDeviceInitialization
{
public:
    virtual ~IVRDeviceInitialization() {}
};

IVRDeviceInitialization* GetIVRDeviceInitialization();
void SetIVRDeviceInitialization(IVRDeviceInitialization* implementation);

#pragma once
// Installed by the VR module when it creates or destroys a device, and the XR device shim.
// The module declares its operations here; the core only tests for null and
// calls through.

class IVRDevice
{
public:
    virtual ~IVRDevice() {}
};

IVRDevice* GetIVRDevice();
void SetIVRDevice(IVRDevice* implementation);

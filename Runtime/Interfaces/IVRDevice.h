#pragma once
// Installed by the VR module when it creates or destroys a device, and the XR device shim.
// The module declares its operations here; the core only tests for null and
// calls through.

class IVRDevice
{
public:
    virtual ~IVRDevice() {}

    // True while the device renders.
    virtual bool GetActive() const { return false; }
    // True when the device wants the engine not to wait for vertical sync.
    virtual bool GetDisableVSync() const { return false; }
    // True when the device renders into stereo back buffers.
    virtual bool GetStereoscopicBackbuffer() const { return false; }
};

IVRDevice* GetIVRDevice();
void SetIVRDevice(IVRDevice* implementation);

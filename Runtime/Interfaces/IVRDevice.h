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
    // True when the device shows frames itself and the main screen gets none.
    virtual bool GetSkipPresentToMainScreen() const { return false; }


    // The player's pause and background running.
    virtual bool CanSetPlayerPauseValue(int /*current*/, int /*requested*/) { return true; }
    virtual void SetPause(bool) {}
    virtual bool GetPlayerShouldRunInBackground() const { return false; }
    // A device that shows its own splash screen starts the first scene itself.
    virtual bool GetShowVRSplashScreen() const { return false; }
    virtual void CreateVRSplashScreen() {}
    // Re-creates what depends on the quality level's anti-aliasing and
    // vertical sync (the eye textures).
    virtual void ApplyExpensiveQualitySettings() {}
};

IVRDevice* GetIVRDevice();
void SetIVRDevice(IVRDevice* implementation);

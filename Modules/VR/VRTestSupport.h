#pragma once
// Test support only: a VR device whose answers the test sets, installed for
// the object's life (the device before it comes back after).

#include "Runtime/Interfaces/IVRDevice.h"

#include <string>

namespace VRTesting
{
    class ScopedTestVRDevice : public IVRDevice
    {
    public:
        ScopedTestVRDevice() : m_Previous(GetIVRDevice()) { SetIVRDevice(this); }
        ~ScopedTestVRDevice() override { SetIVRDevice(m_Previous); }

        bool GetActive() const override { return active; }
        bool GetStereoscopicBackbuffer() const override { return stereoscopicBackbuffer; }
        bool GetSkipPresentToMainScreen() const override { return skipPresentToMainScreen; }
        bool CanSetPlayerPauseValue(int, int) override { return allowsPauseChanges; }
        void SetPause(bool paused) override { pausesHeard += paused ? "pause(true)" : "pause(false)"; }
        bool GetPlayerShouldRunInBackground() const override { return runsInBackground; }
        bool GetShowVRSplashScreen() const override { return showsVRSplashScreen; }
        void CreateVRSplashScreen() override { ++vrSplashScreensCreated; }

        bool active = true;
        bool stereoscopicBackbuffer = false;
        bool skipPresentToMainScreen = false;
        bool allowsPauseChanges = true;
        bool runsInBackground = false;
        bool showsVRSplashScreen = false;
        // What the device was told.
        std::string pausesHeard;
        int vrSplashScreensCreated = 0;

        ScopedTestVRDevice(const ScopedTestVRDevice&) = delete;
        ScopedTestVRDevice& operator=(const ScopedTestVRDevice&) = delete;

    private:
        IVRDevice* m_Previous;
    };
}

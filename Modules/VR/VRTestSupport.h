#pragma once
// Test support only: a VR device whose answers the test sets, installed for
// the object's life (the device before it comes back after).

#include "Runtime/Interfaces/IVRDevice.h"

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

        bool active = true;
        bool stereoscopicBackbuffer = false;
        bool skipPresentToMainScreen = false;

        ScopedTestVRDevice(const ScopedTestVRDevice&) = delete;
        ScopedTestVRDevice& operator=(const ScopedTestVRDevice&) = delete;

    private:
        IVRDevice* m_Previous;
    };
}

#pragma once
// The per-device VR options of the built game, stored inside the player
// settings under "vrSettings". Each device keeps its own group with its own
// stored type name; the player reads none of the values yet, but keeps them
// so the stored layout survives.

#include <stdint.h>

struct VRSettings
{
    struct DeviceNone
    {
        static const char* GetTypeString(const void* = nullptr) { return "DeviceNone"; }
        template<class TransferFunction>
        void Transfer(TransferFunction&)
        {
        }
    };

    struct Cardboard
    {
        static const char* GetTypeString(const void* = nullptr) { return "Google"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(depthFormat, "depthFormat");
            transfer.Transfer(enableTransitionView, "enableTransitionView");
            transfer.Align();
        }

        int32_t depthFormat = 0;
        bool enableTransitionView = false;
    };

    struct Daydream
    {
        static const char* GetTypeString(const void* = nullptr) { return "Google"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(depthFormat, "depthFormat");
            transfer.Transfer(useSustainedPerformanceMode, "useSustainedPerformanceMode");
            transfer.Transfer(enableVideoLayer, "enableVideoLayer");
            transfer.Transfer(useProtectedVideoMemory, "useProtectedVideoMemory");
            transfer.Align();
            transfer.Transfer(minimumSupportedHeadTracking, "minimumSupportedHeadTracking");
            transfer.Transfer(maximumSupportedHeadTracking, "maximumSupportedHeadTracking");
        }

        int32_t depthFormat = 0;
        bool useSustainedPerformanceMode = false;
        bool enableVideoLayer = false;
        bool useProtectedVideoMemory = false;
        int32_t minimumSupportedHeadTracking = 0;
        int32_t maximumSupportedHeadTracking = 0;
    };

    struct HoloLens
    {
        static const char* GetTypeString(const void* = nullptr) { return "HoloLens"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(depthFormat, "depthFormat");
            transfer.Transfer(depthBufferSharingEnabled, "depthBufferSharingEnabled");
            transfer.Align();
        }

        int32_t depthFormat = 0;
        bool depthBufferSharingEnabled = false;
    };

    struct Lumin
    {
        static const char* GetTypeString(const void* = nullptr) { return "Lumin"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(depthFormat, "depthFormat");
            transfer.Transfer(frameTiming, "frameTiming");
            transfer.Transfer(enableGLCache, "enableGLCache");
            transfer.Align();
            transfer.Transfer(glCacheMaxBlobSize, "glCacheMaxBlobSize");
            transfer.Transfer(glCacheMaxFileSize, "glCacheMaxFileSize");
        }

        int32_t depthFormat = 0;
        int32_t frameTiming = 0;
        bool enableGLCache = false;
        uint32_t glCacheMaxBlobSize = 0;
        uint32_t glCacheMaxFileSize = 0;
    };

    struct Oculus
    {
        static const char* GetTypeString(const void* = nullptr) { return "Oculus"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(sharedDepthBuffer, "sharedDepthBuffer");
            transfer.Transfer(dashSupport, "dashSupport");
            transfer.Transfer(lowOverheadMode, "lowOverheadMode");
            transfer.Transfer(protectedContext, "protectedContext");
            transfer.Transfer(v2Signing, "v2Signing");
            transfer.Align();
        }

        bool sharedDepthBuffer = false;
        bool dashSupport = false;
        bool lowOverheadMode = false;
        bool protectedContext = false;
        bool v2Signing = false;
    };

    static const char* GetTypeString(const void* = nullptr) { return "VRSettings"; }
    // No group refers to another object.
    static bool MightContainPPtr() { return false; }

    // Every group back to its defaults.
    void Reset() { *this = VRSettings(); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(none, "none");
        transfer.Align();
        transfer.Transfer(cardboard, "cardboard");
        transfer.Align();
        transfer.Transfer(daydream, "daydream");
        transfer.Align();
        transfer.Transfer(hololens, "hololens");
        transfer.Align();
        transfer.Transfer(lumin, "lumin");
        transfer.Align();
        transfer.Transfer(oculus, "oculus");
        transfer.Align();
        transfer.Transfer(enable360StereoCapture, "enable360StereoCapture");
        transfer.Align();
    }

    DeviceNone none;
    Cardboard cardboard;
    Daydream daydream;
    HoloLens hololens;
    Lumin lumin;
    Oculus oculus;
    bool enable360StereoCapture = false;
};

// The platform-neutral answers of the system information.
#include "Runtime/Misc/SystemInfo.h"

namespace systeminfo
{
    const char* GetRuntimePlatformString(RuntimePlatform platform)
    {
        switch (platform)
        {
            case kRuntimePlatformOSXEditor: return "OSXEditor";
            case kRuntimePlatformOSXPlayer: return "OSXPlayer";
            case kRuntimePlatformWindowsPlayer: return "WindowsPlayer";
            case kRuntimePlatformWindowsEditor: return "WindowsEditor";
            case kRuntimePlatformIPhonePlayer: return "iPhonePlayer";
            case kRuntimePlatformAndroidPlayer: return "AndroidPlayer";
            case kRuntimePlatformLinuxPlayer: return "LinuxPlayer";
            case kRuntimePlatformLinuxEditor: return "LinuxEditor";
            case kRuntimePlatformWebGL: return "WebGL";
            case kRuntimePlatformUWPPlayerX86: return "UWPPlayerX86";
            case kRuntimePlatformUWPPlayerX64: return "UWPPlayerX64";
            case kRuntimePlatformUWPPlayerARM: return "UWPPlayerARM";
            case kRuntimePlatformTvOSPlayer: return "tvOSPlayer";
            case kRuntimePlatformSwitchPlayer: return "SwitchPlayer";
            case kRuntimePlatformLuminPlayer: return "LuminPlayer";
        }
        return "Unknown";
    }

    const char* GetRuntimePlatformString()
    {
        return GetRuntimePlatformString(GetRuntimePlatform());
    }

    const char* GetApplicationPackageName()
    {
        return GetRuntimePlatformString();
    }

    bool SupportsAccelerometer()
    {
        return IsHandheldPlatform();
    }

    bool SupportsLocationService()
    {
        return IsHandheldPlatform();
    }

    bool SupportsVibration()
    {
        return IsHandheldPlatform();
    }
}

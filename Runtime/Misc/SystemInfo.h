#pragma once
// Facts about the machine and the platform: processor, memory, operating
// system, device name and identifier, platform identity and capabilities.
// Answers that cannot be found are 0, empty or the documented minimum.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/SystemLanguage.h"

// A 32-bit platform number as scripts see it; numbers without a platform
// are values of the type too.
enum RuntimePlatform : int
{
    kRuntimePlatformOSXEditor = 0,
    kRuntimePlatformOSXPlayer = 1,
    kRuntimePlatformWindowsPlayer = 2,
    kRuntimePlatformWindowsEditor = 7,
    kRuntimePlatformIPhonePlayer = 8,
    kRuntimePlatformAndroidPlayer = 11,
    kRuntimePlatformLinuxPlayer = 13,
    kRuntimePlatformLinuxEditor = 16,
    kRuntimePlatformWebGL = 17,
    kRuntimePlatformUWPPlayerX86 = 18,
    kRuntimePlatformUWPPlayerX64 = 19,
    kRuntimePlatformUWPPlayerARM = 20,
    kRuntimePlatformTvOSPlayer = 31,
    kRuntimePlatformSwitchPlayer = 32,
    kRuntimePlatformLuminPlayer = 33,
};

enum BatteryStatus
{
    kBatteryStatusUnknown = 0,
};

namespace systeminfo
{
    // Platform identity, the same on every Linux machine.
    RuntimePlatform GetRuntimePlatform();
    const char* GetRuntimePlatformString();
    // "Unknown" for numbers outside the table.
    const char* GetRuntimePlatformString(RuntimePlatform platform);
    const char* GetApplicationPackageName();
    int GetOperatingSystemFamily(); // 3, Linux
    bool IsHandheldPlatform();
    bool SupportsAccelerometer();
    bool SupportsLocationService();
    bool SupportsVibration();
    bool SupportsAudio();
    float GetBatteryLevel(); // -1: unknown
    BatteryStatus GetBatteryStatus();
    const char* GetDeviceModel();

    // Online processors, at least 1. Linux reports no separate physical count.
    int GetProcessorCount();
    int GetPhysicalProcessorCount();
    // MiB, rounded down; physical memory is at least 64.
    int GetPhysicalMemoryMB();
    int GetUsedVirtualMemoryMB();
    int GetExecutableSizeMB();
    // Read from "/proc/cpuinfo" on every call.
    core::string GetProcessorType();
    int GetProcessorFrequencyMHz();
    // The host name, computed once.
    core::string GetDeviceName();
    // The machine id, else 32 hexadecimal digits of an MD5 of the network
    // interfaces' hardware addresses; computed once.
    core::string GetDeviceUniqueIdentifier();
    core::string GetDeviceUniqueIdentifierUsingMACs();
    // "<system> <release major>.<minor> <distribution> <release> <word size>";
    // runs "/usr/bin/lsb_release" on every call.
    core::string GetOperatingSystem();

    // The language of the locale variables: the first of "LC_MESSAGES",
    // "LC_ALL" and "LANG" that is set, its first two characters ("en" when
    // none is set or it is shorter). The language is computed once.
    core::string GetSystemLanguageISO();
    SystemLanguage GetSystemLanguage();
    // By the code's first two characters; Chinese by "zh" anywhere, with
    // "hans" or "hant" naming the script. Unknown when nothing matches.
    SystemLanguage ISOToSystemLanguage(const core::string& code);
    // The two-letter culture code ("zh-hans", "zh-hant" for the scripts);
    // empty for Unknown and values outside the table.
    const char* GetSystemLanguageCulture(int language);
    // The first X11 layout the system's locale tool reports, "default" when
    // it reports none.
    core::string GetKeyboardLayout();
}

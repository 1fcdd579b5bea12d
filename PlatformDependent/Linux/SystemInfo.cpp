// The Linux answers of the system information. System files are read with
// plain POSIX calls: the device identifier is asked for while the run time
// starts, before the file system is up.
#include "Runtime/Misc/SystemInfo.h"

#include "Modules/TLS/TLSInterface.h"
#include "PlatformDependent/Linux/ChildProcess.h"
#include "PlatformDependent/Linux/InfoFile.h"
#include "PlatformDependent/Linux/SystemInfoInternal.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>
#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
    const int kLinuxOperatingSystemFamily = 3;
    const int kMaxInterfaces = 8192;
    const size_t kHardwareAddressRecordSize = 16; // family and 14 address bytes
    const size_t kMaxInfoFileSize = 4 * 1024 * 1024;

    int SystemInterfaceControl(int socket, unsigned long request, void* argument)
    {
        return ioctl(socket, request, argument);
    }

    std::atomic<SystemInfoInternal::InterfaceControlFunction> gInterfaceControl{ &SystemInterfaceControl };

    // Set by tests only, while nothing else asks.
    core::string* gSystemRoot = nullptr;

    // The caches are filled once; the lock keeps two first callers apart.
    Mutex gCacheMutex;
    bool gDeviceNameKnown = false;
    core::string* gDeviceName = nullptr;
    core::string* gDeviceUniqueIdentifier = nullptr;
    // Emptied at clean-up, so that the memory report finds none of them.
    RegisterRuntimeInitializeAndCleanup gCachesCleanup(nullptr, [](void*) { SystemInfoInternal::ResetCachesForTests(); });

    const char* SystemErrorText(int error, char (&buffer)[128])
    {
        return strerror_r(error, buffer, sizeof(buffer));
    }

    void LogSystemError(const char* format, const char* subject, int error)
    {
        char reason[128];
        const char* text = SystemErrorText(error, reason);
        const core::string message = subject != nullptr ? FormatString(format, subject, text) : FormatString(format, text);
        DebugStringToFile(message, __FILE__, __LINE__, error, kError);
    }

    bool ReadWholeFile(const core::string& path, core::string& contents)
    {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        contents.clear();
        char chunk[4096];
        bool ok = true;
        for (;;)
        {
            const ssize_t count = read(file, chunk, sizeof(chunk));
            if (count == 0)
                break;
            if (count < 0)
            {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            if (contents.size() + size_t(count) > kMaxInfoFileSize)
            {
                ok = false;
                break;
            }
            contents.append(chunk, size_t(count));
        }
        close(file);
        return ok;
    }

    bool ReadCpuInfo(InfoFile& entries)
    {
        core::string text(kMemTempAlloc);
        if (!ReadWholeFile(SystemInfoInternal::SystemPath("/proc/cpuinfo"), text))
            return false;
        parseInfoFile(text, entries);
        return true;
    }

    core::string* NewString(core::string_ref text)
    {
        return new (kMemString, alignof(core::string), __FILE__, __LINE__) core::string(text);
    }

    void DeleteString(core::string*& text)
    {
        if (text != nullptr)
        {
            text->~basic_string();
            free_alloc_internal(text, kMemString);
            text = nullptr;
        }
    }

    // The hardware address records of the interfaces, hashed; "" when they
    // cannot be listed.
    bool HashHardwareAddresses(core::string& identifier)
    {
        const int socketHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (socketHandle < 0)
        {
            LogSystemError("Error getting DUID: %s", nullptr, errno);
            return false;
        }
        const SystemInfoInternal::InterfaceControlFunction control = gInterfaceControl.load(std::memory_order_relaxed);

        dynamic_array<ifreq> interfaces(kMemTempAlloc);
        interfaces.resize_initialized(kMaxInterfaces);
        ifconf configuration;
        memset(&configuration, 0, sizeof(configuration));
        configuration.ifc_len = int(interfaces.size() * sizeof(ifreq));
        configuration.ifc_req = interfaces.data();
        if (control(socketHandle, SIOCGIFCONF, &configuration) < 0)
        {
            LogSystemError("Error getting DUID: %s", nullptr, errno);
            close(socketHandle);
            return false;
        }

        size_t listed = size_t(configuration.ifc_len > 0 ? configuration.ifc_len : 0) / sizeof(ifreq);
        if (listed > interfaces.size())
            listed = interfaces.size();
        dynamic_array<uint8_t> records(kMemTempAlloc);
        size_t collected = 0;
        for (size_t i = 0; i < listed && collected < size_t(kMaxInterfaces); ++i)
        {
            ifreq request;
            memset(&request, 0, sizeof(request));
            memcpy(request.ifr_name, interfaces[i].ifr_name, sizeof(request.ifr_name));
            request.ifr_name[sizeof(request.ifr_name) - 1] = '\0';
            if (control(socketHandle, SIOCGIFFLAGS, &request) < 0)
            {
                LogSystemError("Error getting flags for interface %s: %s", request.ifr_name, errno);
                continue;
            }
            const short flags = request.ifr_flags;
            if (flags == 0 || flags == IFF_LOOPBACK)
                continue;
            if (control(socketHandle, SIOCGIFHWADDR, &request) < 0)
            {
                LogSystemError("Error getting hwaddr for interface %s: %s", request.ifr_name, errno);
                continue;
            }
            const uint8_t* record = reinterpret_cast<const uint8_t*>(&request.ifr_hwaddr);
            records.insert(records.end(), record, record + kHardwareAddressRecordSize);
            ++collected;
        }
        close(socketHandle);

        ozmartls_errorstate state = ozmartls_errorstate_create();
        Hash128 digest;
        if (ozmartls_hash_compute(OZMARTLS_HASHTYPE_MD5, records.data(), records.size(), digest.hashData.bytes, sizeof(digest.hashData.bytes), &state)
            != sizeof(digest.hashData.bytes))
            return false;
        identifier = Hash128ToString(digest);
        return true;
    }
}

namespace SystemInfoInternal
{
    void SetSystemRootForTests(const char* root)
    {
        DeleteString(gSystemRoot);
        if (root != nullptr && root[0] != '\0')
            gSystemRoot = NewString(root);
    }

    core::string SystemPath(const char* absolutePath)
    {
        if (gSystemRoot == nullptr)
            return core::string(absolutePath);
        core::string path(*gSystemRoot);
        path.append(absolutePath);
        return path;
    }

    InterfaceControlFunction SetInterfaceControlForTests(InterfaceControlFunction function)
    {
        return gInterfaceControl.exchange(function != nullptr ? function : &SystemInterfaceControl);
    }

    void ResetCachesForTests()
    {
        Mutex::AutoLock lock(gCacheMutex);
        gDeviceNameKnown = false;
        DeleteString(gDeviceName);
        DeleteString(gDeviceUniqueIdentifier);
    }

    int ProcessorCountFromOnline(long online)
    {
        return online > 0 ? int(online) : 1;
    }

    int PhysicalMemoryMB(int64_t pages, int64_t pageSize)
    {
        const int64_t megabytes = pages * pageSize / (1024 * 1024);
        return megabytes < 64 ? 64 : int(megabytes);
    }

    int UsedVirtualMemoryMB(int64_t pages, int64_t availablePages, int64_t pageSize)
    {
        if (availablePages <= 0)
            return 0;
        if (availablePages >= pages)
            return PhysicalMemoryMB(pages, pageSize);
        return int((pages - availablePages) * pageSize / (1024 * 1024));
    }

    core::string FormatOperatingSystem(const char* systemName, const char* release, const char* machine, const core::string& distribution)
    {
        char releaseText[66];
        strncpy(releaseText, release, 65);
        releaseText[65] = '\0';
        dynamic_array<core::string_ref> parts(kMemTempAlloc);
        core::Split(core::string_ref(releaseText, strlen(releaseText)), '.', parts, 0);
        const core::string first = parts.size() > 0 ? core::string(parts[0]) : core::string("000");
        const core::string second = parts.size() > 1 ? core::string(parts[1]) : core::string("000");
        const char* wordSize = strcmp(machine, "x86_64") == 0 ? "64bit" : "32bit";
        return FormatString("%s %s.%s %s %s", systemName, first.c_str(), second.c_str(), distribution.c_str(), wordSize);
    }
}

namespace systeminfo
{
    RuntimePlatform GetRuntimePlatform()
    {
        return kRuntimePlatformLinuxPlayer;
    }

    int GetOperatingSystemFamily()
    {
        static std::atomic<int> family{ -1 };
        int known = family.load(std::memory_order_relaxed);
        if (known < 0)
        {
            known = kLinuxOperatingSystemFamily;
            family.store(known, std::memory_order_relaxed);
        }
        return known;
    }

    bool IsHandheldPlatform()
    {
        return false;
    }

    bool SupportsAudio()
    {
        // No audio module registers an output device yet.
        return false;
    }

    float GetBatteryLevel()
    {
        return -1.0f;
    }

    BatteryStatus GetBatteryStatus()
    {
        return kBatteryStatusUnknown;
    }

    const char* GetDeviceModel()
    {
        return "PC";
    }

    int GetProcessorCount()
    {
        return SystemInfoInternal::ProcessorCountFromOnline(sysconf(_SC_NPROCESSORS_ONLN));
    }

    int GetPhysicalProcessorCount()
    {
        return GetProcessorCount();
    }

    int GetPhysicalMemoryMB()
    {
        return SystemInfoInternal::PhysicalMemoryMB(sysconf(_SC_PHYS_PAGES), sysconf(_SC_PAGESIZE));
    }

    int GetUsedVirtualMemoryMB()
    {
        return SystemInfoInternal::UsedVirtualMemoryMB(sysconf(_SC_PHYS_PAGES), sysconf(_SC_AVPHYS_PAGES), sysconf(_SC_PAGESIZE));
    }

    int GetExecutableSizeMB()
    {
        struct stat info;
        if (stat(SystemInfoInternal::SystemPath("/proc/self/exe").c_str(), &info) != 0)
            return 0;
        return int(info.st_size / (1024 * 1024));
    }

    core::string GetProcessorType()
    {
        InfoFile entries(kMemTempAlloc);
        if (!ReadCpuInfo(entries))
            return core::string();
        const core::string* value = FindFirstInfoValue(entries, "model name");
        return value != nullptr ? core::string(*value, kMemString) : core::string();
    }

    int GetProcessorFrequencyMHz()
    {
        InfoFile entries(kMemTempAlloc);
        if (!ReadCpuInfo(entries))
            return 0;
        const core::string* value = FindFirstInfoValue(entries, "cpu MHz");
        return value != nullptr ? atoi(value->c_str()) : 0;
    }

    core::string GetDeviceName()
    {
        Mutex::AutoLock lock(gCacheMutex);
        if (!gDeviceNameKnown)
        {
            gDeviceNameKnown = true;
            const size_t kHostNameBuffer = 8192;
            char* name = static_cast<char*>(malloc_internal(kHostNameBuffer, 1, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            if (gethostname(name, kHostNameBuffer) == 0)
            {
                name[kHostNameBuffer - 1] = '\0';
                gDeviceName = NewString(name);
            }
            else
                LogSystemError("Error getting hostname: %s", nullptr, errno);
            free_alloc_internal(name, kMemTempAlloc);
        }
        return gDeviceName != nullptr ? *gDeviceName : core::string();
    }

    core::string GetDeviceUniqueIdentifierUsingMACs()
    {
        Mutex::AutoLock lock(gCacheMutex);
        if (gDeviceUniqueIdentifier != nullptr)
            return *gDeviceUniqueIdentifier;
        core::string identifier;
        if (!HashHardwareAddresses(identifier))
            return core::string();
        gDeviceUniqueIdentifier = NewString(identifier);
        return identifier;
    }

    core::string GetDeviceUniqueIdentifier()
    {
        {
            Mutex::AutoLock lock(gCacheMutex);
            if (gDeviceUniqueIdentifier != nullptr)
                return *gDeviceUniqueIdentifier;
            core::string contents(kMemTempAlloc);
            if (ReadWholeFile(SystemInfoInternal::SystemPath("/etc/machine-id"), contents)
                || ReadWholeFile(SystemInfoInternal::SystemPath("/var/lib/dbus/machine-id"), contents))
            {
                gDeviceUniqueIdentifier = NewString(core::Trim(core::string_ref(contents), " \t\r\n"));
                return *gDeviceUniqueIdentifier;
            }
        }
        return GetDeviceUniqueIdentifierUsingMACs();
    }

    core::string GetOperatingSystem()
    {
        utsname kernel;
        if (uname(&kernel) != 0)
            return core::string();

        const core::string tool = SystemInfoInternal::SystemPath("/usr/bin/lsb_release");
        char* arguments[] = { const_cast<char*>(tool.c_str()), const_cast<char*>("--id"), const_cast<char*>("--release"), nullptr };
        const core::string output = readDataFromChildProcess(tool.c_str(), arguments);
        InfoFile entries(kMemTempAlloc);
        parseInfoFile(output, entries);
        const core::string* distributor = FindLastInfoValue(entries, "Distributor ID");
        const core::string* release = FindLastInfoValue(entries, "Release");
        const core::string distribution = FormatString("%s %s", distributor != nullptr ? distributor->c_str() : "", release != nullptr ? release->c_str() : "");
        return SystemInfoInternal::FormatOperatingSystem(kernel.sysname, kernel.release, kernel.machine, distribution);
    }
}

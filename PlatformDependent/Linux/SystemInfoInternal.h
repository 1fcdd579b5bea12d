#pragma once
// Internal to the Linux system information, visible for its tests: the two
// seams it reads the machine through, and its arithmetic.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

namespace SystemInfoInternal
{
    // Folder prepended to every system path ("/proc/...", "/etc/...",
    // "/var/lib/...", "/usr/bin/..."); "" (the default) is the real root.
    void SetSystemRootForTests(const char* root);
    core::string SystemPath(const char* absolutePath);

    // The interface-configuration requests on the datagram socket (ioctl).
    typedef int (*InterfaceControlFunction)(int socket, unsigned long request, void* argument);
    // Replaces the function (null restores the system's); returns the one
    // replaced.
    InterfaceControlFunction SetInterfaceControlForTests(InterfaceControlFunction function);

    // Forgets the device name and identifier.
    void ResetCachesForTests();

    int ProcessorCountFromOnline(long online);
    int PhysicalMemoryMB(int64_t pages, int64_t pageSize);
    int UsedVirtualMemoryMB(int64_t pages, int64_t availablePages, int64_t pageSize);
    // The operating-system text from the kernel's identification and the
    // distribution text.
    core::string FormatOperatingSystem(const char* systemName, const char* release, const char* machine, const core::string& distribution);
}

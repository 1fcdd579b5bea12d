#include "Runtime/Misc/SystemInfo.h"

#include "PlatformDependent/Linux/ChildProcess.h"
#include "PlatformDependent/Linux/InfoFile.h"
#include "PlatformDependent/Linux/SystemInfoInternal.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <string>

namespace LinuxSystemInfoTestsDetail
{
    int RemoveEntry(const char* path, const struct stat*, int, FTW*)
    {
        return remove(path);
    }

    // A folder standing in for "/": tests write the system files they need
    // into it. The caches are dropped on the way in and out.
    class FakeRoot
    {
    public:
        FakeRoot()
        {
            strcpy(m_Root, "/tmp/ozmar-fake-root-XXXXXX");
            if (mkdtemp(m_Root) == nullptr)
                m_Root[0] = '\0';
            SystemInfoInternal::SetSystemRootForTests(m_Root);
            SystemInfoInternal::ResetCachesForTests();
        }

        ~FakeRoot()
        {
            SystemInfoInternal::SetSystemRootForTests("");
            SystemInfoInternal::ResetCachesForTests();
            if (m_Root[0] != '\0')
                nftw(m_Root, &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
        }

        // Writes text to the path below the root, creating its folders.
        void Write(const char* path, const std::string& text, mode_t mode = 0644) const
        {
            std::string full = std::string(m_Root) + path;
            for (size_t slash = full.find('/', strlen(m_Root) + 1); slash != std::string::npos; slash = full.find('/', slash + 1))
                mkdir(full.substr(0, slash).c_str(), 0755);
            const int file = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
            if (file >= 0)
            {
                if (write(file, text.data(), text.size()) != ssize_t(text.size()))
                    perror("FakeRoot::Write");
                close(file);
            }
        }

        void Script(const char* path, const std::string& body) const { Write(path, "#!/bin/sh\n" + body + "\n", 0755); }

        std::string Path(const char* path) const { return std::string(m_Root) + path; }

    private:
        char m_Root[64];
    };

    struct FakeInterface
    {
        const char* name;
        short flags;
        int flagsError; // errno of the flags request, 0: it succeeds
        unsigned short family;
        uint8_t mac[6];
        int addressError;
    };

    const FakeInterface* gInterfaces = nullptr;
    int gInterfaceCount = 0;

    const FakeInterface* FindInterface(const char* name)
    {
        for (int i = 0; i < gInterfaceCount; ++i)
        {
            if (strcmp(gInterfaces[i].name, name) == 0)
                return &gInterfaces[i];
        }
        return nullptr;
    }

    int FakeInterfaceControl(int, unsigned long request, void* argument)
    {
        if (request == SIOCGIFCONF)
        {
            ifconf* configuration = static_cast<ifconf*>(argument);
            const int room = configuration->ifc_len / int(sizeof(ifreq));
            const int count = gInterfaceCount < room ? gInterfaceCount : room;
            for (int i = 0; i < count; ++i)
            {
                memset(&configuration->ifc_req[i], 0, sizeof(ifreq));
                strncpy(configuration->ifc_req[i].ifr_name, gInterfaces[i].name, IFNAMSIZ - 1);
            }
            configuration->ifc_len = count * int(sizeof(ifreq));
            return 0;
        }
        ifreq* interface = static_cast<ifreq*>(argument);
        const FakeInterface* fake = FindInterface(interface->ifr_name);
        if (fake == nullptr)
        {
            errno = ENODEV;
            return -1;
        }
        if (request == SIOCGIFFLAGS)
        {
            if (fake->flagsError != 0)
            {
                errno = fake->flagsError;
                return -1;
            }
            interface->ifr_flags = fake->flags;
            return 0;
        }
        if (request == SIOCGIFHWADDR)
        {
            if (fake->addressError != 0)
            {
                errno = fake->addressError;
                return -1;
            }
            memset(&interface->ifr_hwaddr, 0, sizeof(interface->ifr_hwaddr));
            interface->ifr_hwaddr.sa_family = fake->family;
            memcpy(interface->ifr_hwaddr.sa_data, fake->mac, sizeof(fake->mac));
            return 0;
        }
        errno = EINVAL;
        return -1;
    }

    template<int N>
    std::string IdentifierOf(const FakeInterface (&interfaces)[N])
    {
        gInterfaces = interfaces;
        gInterfaceCount = N;
        SystemInfoInternal::ResetCachesForTests();
        const SystemInfoInternal::InterfaceControlFunction previous = SystemInfoInternal::SetInterfaceControlForTests(&FakeInterfaceControl);
        const core::string identifier = systeminfo::GetDeviceUniqueIdentifier();
        SystemInfoInternal::SetInterfaceControlForTests(previous);
        return std::string(identifier.c_str(), identifier.size());
    }

    const short kUp = IFF_UP | IFF_RUNNING;
    const FakeInterface kEth0 = { "eth0", kUp, 0, ARPHRD_ETHER, { 0x02, 0x42, 0xac, 0x11, 0x00, 0x02 }, 0 };
    const FakeInterface kEth0OtherMac = { "eth0", kUp, 0, ARPHRD_ETHER, { 0x02, 0x42, 0xac, 0x11, 0x00, 0x03 }, 0 };
    const FakeInterface kLoopback = { "lo", IFF_UP | IFF_LOOPBACK | IFF_RUNNING, 0, ARPHRD_LOOPBACK, {}, 0 };
    const FakeInterface kLoopbackOnlyFlag = { "lo", IFF_LOOPBACK, 0, ARPHRD_LOOPBACK, { 1 }, 0 };
    const FakeInterface kNoFlags = { "dummy0", 0, 0, ARPHRD_ETHER, { 9, 9, 9, 9, 9, 9 }, 0 };

    bool IsLowerCaseHex32(const std::string& text)
    {
        if (text.size() != 32)
            return false;
        for (char c : text)
        {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        }
        return true;
    }

    struct MachineIdCase
    {
        const char* etcMachineId; // null: no file
        const char* dbusMachineId;
        const char* expected;
    };

    void MachineIdCases(Testing::TestCaseEmitter<MachineIdCase>& emitter)
    {
        emitter.WithName("EtcWithNewline").WithValues(MachineIdCase{ "abc\n", "zzz\n", "abc" });
        emitter.WithName("DbusWhenEtcIsMissing").WithValues(MachineIdCase{ nullptr, " \tdef\r\n", "def" });
        emitter.WithName("EmptyFileGivesEmpty").WithValues(MachineIdCase{ "", "zzz", "" });
        emitter.WithName("InnerBlanksStay").WithValues(MachineIdCase{ "a b\n\n", nullptr, "a b" });
    }

    struct OperatingSystemCase
    {
        const char* release;
        const char* machine;
        const char* distribution;
        const char* expected;
    };

    void OperatingSystemCases(Testing::TestCaseEmitter<OperatingSystemCase>& emitter)
    {
        emitter.WithName("ReleaseWithoutMinor").WithValues(OperatingSystemCase{ "6", "x86_64", "Debian 12", "Linux 6.000 Debian 12 64bit" });
        emitter.WithName("FullRelease").WithValues(OperatingSystemCase{ "5.15.0-91-generic", "x86_64", "Ubuntu 22.04", "Linux 5.15 Ubuntu 22.04 64bit" });
        // No distribution: a single blank between two more.
        emitter.WithName("NoDistribution").WithValues(OperatingSystemCase{ "6.1.0", "x86_64", " ", "Linux 6.1   64bit" });
        emitter.WithName("OtherMachine").WithValues(OperatingSystemCase{ "6.1", "i686", " ", "Linux 6.1   32bit" });
    }

    struct ChildCase
    {
        const char* body; // the script; null: no program at all
        mode_t mode;
        const char* expected;
    };

    void ChildCases(Testing::TestCaseEmitter<ChildCase>& emitter)
    {
        emitter.WithName("Output").WithValues(ChildCase{ "printf 'a: 1\\nb: 2\\n'", 0755, "a: 1\nb: 2\n" });
        emitter.WithName("ArgumentsArePassed").WithValues(ChildCase{ "printf '%s|' \"$0\" \"$@\" | sed 's|.*/||'", 0755, "tool|--one|two words|" });
        emitter.WithName("NonZeroExit").WithValues(ChildCase{ "echo partial; exit 3", 0755, "unknown" });
        emitter.WithName("EndedBySignal").WithValues(ChildCase{ "echo partial; kill -9 $$", 0755, "unknown" });
        emitter.WithName("Missing").WithValues(ChildCase{ nullptr, 0, "unknown" });
        emitter.WithName("ExactlyTheLimit").WithValues(ChildCase{ "head -c 65536 /dev/zero | tr '\\0' x", 0755, nullptr });
        emitter.WithName("BeyondTheLimit").WithValues(ChildCase{ "head -c 65537 /dev/zero", 0755, "unknown" });
        // Writes for ever: stopped, not waited for.
        emitter.WithName("Endless").WithValues(ChildCase{ "exec yes", 0755, "unknown" });
    }

    struct CpuInfoCase
    {
        const char* text; // null: no file
        const char* processorType;
        int frequency;
    };

    void CpuInfoCases(Testing::TestCaseEmitter<CpuInfoCase>& emitter)
    {
        emitter.WithName("TwoProcessors").WithValues(CpuInfoCase{
            "processor\t: 0\nmodel name\t: Fake CPU @ 1.20GHz\ncpu MHz\t\t: 1197.012\n\n"
            "processor\t: 1\nmodel name\t: Other CPU\ncpu MHz\t\t: 2400.000\n",
            "Fake CPU @ 1.20GHz", 1197 });
        emitter.WithName("NoFrequency").WithValues(CpuInfoCase{ "model name : Only A Name\n", "Only A Name", 0 });
        emitter.WithName("KeysAreCaseSensitive").WithValues(CpuInfoCase{ "Model Name : X\nCPU MHz : 5\n", "", 0 });
        emitter.WithName("NoFile").WithValues(CpuInfoCase{ nullptr, "", 0 });
    }

    struct MemoryCase
    {
        int64_t pages;
        int64_t availablePages;
        int64_t pageSize;
        int physical;
        int used;
    };

    void MemoryCases(Testing::TestCaseEmitter<MemoryCase>& emitter)
    {
        emitter.WithName("ThirtyTwoMiBReportsTheMinimum").WithValues(MemoryCase{ 8192, 4096, 4096, 64, 16 });
        emitter.WithName("RoundedDown").WithValues(MemoryCase{ 262145, 131072, 4096, 1024, 512 });
        emitter.WithName("NothingAvailable").WithValues(MemoryCase{ 262144, 0, 4096, 1024, 0 });
        emitter.WithName("AllAvailable").WithValues(MemoryCase{ 262144, 262144, 4096, 1024, 1024 });
    }

    struct PlatformCase
    {
        int platform;
        const char* text;
    };

    void PlatformCases(Testing::TestCaseEmitter<PlatformCase>& emitter)
    {
        emitter.WithName("Linux").WithValues(PlatformCase{ 13, "LinuxPlayer" });
        emitter.WithName("iPhone").WithValues(PlatformCase{ 8, "iPhonePlayer" });
        emitter.WithName("tvOS").WithValues(PlatformCase{ 31, "tvOSPlayer" });
        emitter.WithName("Lumin").WithValues(PlatformCase{ 33, "LuminPlayer" });
        emitter.WithName("Gap").WithValues(PlatformCase{ 3, "Unknown" });
        emitter.WithName("Beyond").WithValues(PlatformCase{ 99, "Unknown" });
    }
}

using namespace LinuxSystemInfoTestsDetail;

UNIT_TEST_SUITE(LinuxSystemInfo)
{
    PARAMETRIC_TEST(DeviceUniqueIdentifier_FromTheMachineIdFiles, MachineIdCases, MachineIdCase testCase)
    {
        FakeRoot root;
        if (testCase.etcMachineId != nullptr)
            root.Write("/etc/machine-id", testCase.etcMachineId);
        if (testCase.dbusMachineId != nullptr)
            root.Write("/var/lib/dbus/machine-id", testCase.dbusMachineId);
        CHECK_EQUAL(testCase.expected, systeminfo::GetDeviceUniqueIdentifier().c_str());
        // Cached: a changed file is not read again.
        root.Write("/etc/machine-id", "changed\n");
        CHECK_EQUAL(testCase.expected, systeminfo::GetDeviceUniqueIdentifier().c_str());
    }

    TEST(DeviceUniqueIdentifier_WithoutMachineId_IsTheMD5OfTheHardwareAddressRecords)
    {
        FakeRoot root;
        const FakeInterface one[] = { kEth0 };
        // MD5 of the 16-byte record: family 1, the MAC, eight zero bytes.
        CHECK_EQUAL("0b5aeaa83f1073750ed6c61aa9208415", IdentifierOf(one));
        const FakeInterface withLoopback[] = { kLoopback, kEth0 };
        CHECK_EQUAL("5d66162241681387de7da48e97f1c8b0", IdentifierOf(withLoopback));
    }

    TEST(DeviceUniqueIdentifier_WithoutMachineId_DiffersWithTheMacAddresses)
    {
        FakeRoot root;
        const FakeInterface first[] = { kLoopback, kEth0 };
        const FakeInterface second[] = { kLoopback, kEth0OtherMac };
        const std::string a = IdentifierOf(first);
        const std::string b = IdentifierOf(second);
        CHECK(IsLowerCaseHex32(a));
        CHECK(IsLowerCaseHex32(b));
        CHECK(a != b);
    }

    TEST(DeviceUniqueIdentifier_SkipsInterfacesWithOnlyTheLoopbackFlagOrNone)
    {
        FakeRoot root;
        const FakeInterface plain[] = { kEth0 };
        const FakeInterface withSkipped[] = { kLoopbackOnlyFlag, kNoFlags, kEth0 };
        CHECK_EQUAL(IdentifierOf(plain), IdentifierOf(withSkipped));
    }

    TEST(DeviceUniqueIdentifier_InterfaceErrors_AreLoggedAndPassedOver)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error getting flags for interface eth1: Permission denied");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error getting hwaddr for interface eth2: No such device");
        FakeRoot root;
        const FakeInterface plain[] = { kEth0 };
        const FakeInterface failing[] = { { "eth1", kUp, EACCES, ARPHRD_ETHER, { 1 }, 0 }, kEth0, { "eth2", kUp, 0, ARPHRD_ETHER, { 2 }, ENODEV } };
        const std::string expected = IdentifierOf(plain);
        CHECK_EQUAL(expected, IdentifierOf(failing));
    }

    TEST(DeviceUniqueIdentifier_IsComputedOnce)
    {
        FakeRoot root;
        const FakeInterface first[] = { kEth0 };
        const std::string a = IdentifierOf(first);
        gInterfaces = nullptr;
        gInterfaceCount = 0;
        const SystemInfoInternal::InterfaceControlFunction previous = SystemInfoInternal::SetInterfaceControlForTests(&FakeInterfaceControl);
        CHECK_EQUAL(a, std::string(systeminfo::GetDeviceUniqueIdentifier().c_str()));
        CHECK_EQUAL(a, std::string(systeminfo::GetDeviceUniqueIdentifierUsingMACs().c_str()));
        SystemInfoInternal::SetInterfaceControlForTests(previous);
    }

    PARAMETRIC_TEST(FormatOperatingSystem_JoinsKernelAndDistribution, OperatingSystemCases, OperatingSystemCase testCase)
    {
        CHECK_EQUAL(testCase.expected,
            SystemInfoInternal::FormatOperatingSystem("Linux", testCase.release, testCase.machine, core::string(testCase.distribution)).c_str());
    }

    TEST(OperatingSystem_WithoutLsbRelease_HasThreeBlanksBeforeTheWordSize)
    {
        FakeRoot root;
        utsname kernel;
        CHECK_EQUAL(0, uname(&kernel));
        const std::string text = systeminfo::GetOperatingSystem().c_str();
        CHECK_EQUAL(0u, text.find(std::string(kernel.sysname) + " "));
        const std::string wordSize = strcmp(kernel.machine, "x86_64") == 0 ? "64bit" : "32bit";
        CHECK_EQUAL(text.size() - wordSize.size() - 3, text.find("   " + wordSize));
    }

    TEST(OperatingSystem_TakesTheLastValuesOfTheDistributionTool)
    {
        FakeRoot root;
        root.Script("/usr/bin/lsb_release",
            "[ \"$1\" = --id ] && [ \"$2\" = --release ] || exit 1\n"
            "printf 'Distributor ID:\\tFakeOS\\nRelease:\\t9.1\\nno colon here\\nRelease:\\t9.2\\n'");
        const std::string text = systeminfo::GetOperatingSystem().c_str();
        const std::string tail = " FakeOS 9.2 ";
        CHECK(text.find(tail) != std::string::npos);
        CHECK(text.find(tail) + tail.size() + 5 == text.size());
    }

    TEST(OperatingSystem_AFailingDistributionTool_CountsAsMissing)
    {
        FakeRoot root;
        root.Script("/usr/bin/lsb_release", "echo 'Distributor ID: Half'; exit 1");
        const std::string text = systeminfo::GetOperatingSystem().c_str();
        CHECK(text.find("Half") == std::string::npos);
        CHECK_EQUAL(text.size() - 8, text.find("   "));
    }

    PARAMETRIC_TEST(ReadDataFromChildProcess_OnlyANormalExitGivesTheOutput, ChildCases, ChildCase testCase)
    {
        FakeRoot root;
        if (testCase.body != nullptr)
            root.Script("/usr/bin/tool", testCase.body);
        const std::string path = root.Path("/usr/bin/tool");
        char* arguments[] = { const_cast<char*>(path.c_str()), const_cast<char*>("--one"), const_cast<char*>("two words"), nullptr };
        const core::string output = readDataFromChildProcess(path.c_str(), arguments);
        if (testCase.expected != nullptr)
            CHECK_EQUAL(testCase.expected, output.c_str());
        else
            CHECK_EQUAL(std::string(kMaxChildProcessOutput, 'x'), std::string(output.c_str(), output.size()));
    }

    TEST(ReadDataFromChildProcess_AProgramThatCannotStart_IsLogged)
    {
        FakeRoot root;
        root.Write("/usr/bin/tool", "not a program\n", 0644);
        const std::string path = root.Path("/usr/bin/tool");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, ("Error: execv(" + path + "): Permission denied").c_str());
        char* arguments[] = { const_cast<char*>(path.c_str()), nullptr };
        CHECK_EQUAL("unknown", readDataFromChildProcess(path.c_str(), arguments).c_str());
    }

    PARAMETRIC_TEST(ProcessorTypeAndFrequency_FromCpuInfo, CpuInfoCases, CpuInfoCase testCase)
    {
        FakeRoot root;
        if (testCase.text != nullptr)
            root.Write("/proc/cpuinfo", testCase.text);
        CHECK_EQUAL(testCase.processorType, systeminfo::GetProcessorType().c_str());
        CHECK_EQUAL(testCase.frequency, systeminfo::GetProcessorFrequencyMHz());
    }

    TEST(ParseInfoFile_SplitsAtTheFirstColonAndTrims)
    {
        InfoFile entries(kMemTempAlloc);
        parseInfoFile(core::string_ref(" key one \t:  a:b \nno colon\nempty:\n:lonely\nkey one: again\nlast:x"), entries);
        CHECK_EQUAL(4u, entries.size());
        CHECK_EQUAL("key one", entries[0].key.c_str());
        CHECK_EQUAL("a:b", entries[0].value.c_str());
        CHECK_EQUAL("", entries[1].key.c_str());
        CHECK_EQUAL("lonely", entries[1].value.c_str());
        CHECK_EQUAL("a:b", FindFirstInfoValue(entries, "key one")->c_str());
        CHECK_EQUAL("again", FindLastInfoValue(entries, "key one")->c_str());
        CHECK_EQUAL("x", FindFirstInfoValue(entries, "last")->c_str());
        CHECK(FindFirstInfoValue(entries, "Key one") == nullptr);
        CHECK(FindFirstInfoValue(entries, "empty") == nullptr);
    }

    PARAMETRIC_TEST(Memory_InMiBRoundedDown, MemoryCases, MemoryCase testCase)
    {
        CHECK_EQUAL(testCase.physical, SystemInfoInternal::PhysicalMemoryMB(testCase.pages, testCase.pageSize));
        CHECK_EQUAL(testCase.used, SystemInfoInternal::UsedVirtualMemoryMB(testCase.pages, testCase.availablePages, testCase.pageSize));
    }

    TEST(Memory_OfThisMachine_IsAtLeastTheMinimum)
    {
        CHECK(systeminfo::GetPhysicalMemoryMB() >= 64);
        CHECK(systeminfo::GetUsedVirtualMemoryMB() <= systeminfo::GetPhysicalMemoryMB());
    }

    TEST(ProcessorCount_IsTheOnlineCount_AndAtLeastOne)
    {
        CHECK_EQUAL(get_nprocs(), systeminfo::GetProcessorCount());
        CHECK(systeminfo::GetProcessorCount() >= 1);
        CHECK_EQUAL(systeminfo::GetProcessorCount(), systeminfo::GetPhysicalProcessorCount());
        CHECK_EQUAL(1, SystemInfoInternal::ProcessorCountFromOnline(0));
        CHECK_EQUAL(1, SystemInfoInternal::ProcessorCountFromOnline(-1));
        CHECK_EQUAL(12, SystemInfoInternal::ProcessorCountFromOnline(12));
    }

    TEST(ExecutableSize_IsTheSizeOfTheFileBehindProcSelfExe)
    {
        FakeRoot root;
        CHECK_EQUAL(0, systeminfo::GetExecutableSizeMB());
        root.Write("/proc/self/exe", "");
        CHECK_EQUAL(0, truncate(root.Path("/proc/self/exe").c_str(), 3 * 1024 * 1024 + 5));
        CHECK_EQUAL(3, systeminfo::GetExecutableSizeMB());
    }

    TEST(DeviceName_IsTheHostName)
    {
        char name[256] = {};
        CHECK_EQUAL(0, gethostname(name, sizeof(name) - 1));
        CHECK_EQUAL(static_cast<const char*>(name), systeminfo::GetDeviceName().c_str());
    }

    PARAMETRIC_TEST(RuntimePlatformString_NamesThePlatform, PlatformCases, PlatformCase testCase)
    {
        CHECK_EQUAL(testCase.text, systeminfo::GetRuntimePlatformString(static_cast<RuntimePlatform>(testCase.platform)));
    }

    TEST(PlatformAnswers_AreThoseOfALinuxPlayer)
    {
        CHECK_EQUAL(int(kRuntimePlatformLinuxPlayer), int(systeminfo::GetRuntimePlatform()));
        CHECK_EQUAL("LinuxPlayer", systeminfo::GetRuntimePlatformString());
        CHECK_EQUAL("LinuxPlayer", systeminfo::GetApplicationPackageName());
        CHECK_EQUAL(3, systeminfo::GetOperatingSystemFamily());
        CHECK(!systeminfo::IsHandheldPlatform());
        CHECK(!systeminfo::SupportsAccelerometer());
        CHECK(!systeminfo::SupportsLocationService());
        CHECK(!systeminfo::SupportsVibration());
        CHECK_EQUAL(-1.0f, systeminfo::GetBatteryLevel());
        CHECK_EQUAL(int(kBatteryStatusUnknown), int(systeminfo::GetBatteryStatus()));
        CHECK_EQUAL("PC", systeminfo::GetDeviceModel());
    }
}

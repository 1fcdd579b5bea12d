#include "PlatformDependent/Linux/UserDataPaths.h"

#include "PlatformDependent/Linux/LocalFileSystemLinux.h"
#include "PlatformDependent/Linux/UserFoldersTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <stdlib.h>

#include <string>

// The bases are kept for the life of the process, so every case runs in a
// fresh child with its own variables.
namespace
{
    core::string DataBase()
    {
        return GetXDGCompliantPath(core::string("XDG_DATA_HOME"), core::string(".local/share"), true);
    }

    void ReportBases(void*)
    {
        ReportLine("config=%s\ndata=%s\ntemp=%s", GetPersistentDataPath().c_str(), DataBase().c_str(), GetTemporaryCachePath().c_str());
    }

    struct BasesCase
    {
        const char* name;
        UserFolderEnvironment environment;
        const char* config;
        const char* data;
        const char* temp;
    };

    void ReportBasesTwiceAroundChangedVariables(void*)
    {
        ReportBases(nullptr);
        setenv("XDG_CONFIG_HOME", "/changed", 1);
        setenv("HOME", "/home/changed", 1);
        setenv("TMP", "/changed-tmp", 1);
        ReportLine("again config=%s temp=%s", GetPersistentDataPath().c_str(), GetTemporaryCachePath().c_str());
    }

    void ReportBasesWithoutAnyHome(void*)
    {
        ReportLine("config=[%s]", GetPersistentDataPath().c_str());
        ReportLine("data=[%s]", DataBase().c_str());
        // An empty answer is not kept: a home that appears later is used.
        setenv("HOME", "/home/late", 1);
        ReportLine("later config=[%s]", GetPersistentDataPath().c_str());
    }

    size_t CountOccurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    void ReportHandlerFolders(void*)
    {
        FileSystemHandler* const local = GetFileSystem().LocalFileSystem();
        ReportLine("config=%s\ndata=%s\ncache=%s\nshared=%s", local->GetUserConfigFolder().c_str(), local->GetUserAppDataFolder().c_str(),
            local->GetUserAppCacheFolder().c_str(), local->GetSharedApplicationDataFolder().c_str());
    }
}

UNIT_TEST_SUITE(LinuxUserDataPaths)
{
    TEST(Bases_FollowTheXDGVariablesElseTheHomeFolder)
    {
        const BasesCase cases[] = {
            { "configuration variable, any home", { { "XDG_CONFIG_HOME", "/cfg" }, { "HOME", "/home/u" } }, "/cfg/ozmar3d", "/home/u/.local/share/ozmar3d", "/tmp" },
            { "configuration variable, no home", { { "XDG_CONFIG_HOME", "/cfg" } }, "/cfg/ozmar3d", "", "/tmp" },
            { "configuration variable with a trailing slash", { { "XDG_CONFIG_HOME", "/cfg/" }, { "HOME", "/home/u" } }, "/cfg/ozmar3d", "/home/u/.local/share/ozmar3d", "/tmp" },
            { "only the home folder", { { "HOME", "/home/u" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/tmp" },
            { "data variable", { { "XDG_DATA_HOME", "/data" }, { "HOME", "/home/u" } }, "/home/u/.config/ozmar3d", "/data/ozmar3d", "/tmp" },
            // The XDG rules: an empty or relative value is no base.
            { "empty configuration variable", { { "XDG_CONFIG_HOME", "" }, { "HOME", "/home/u" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/tmp" },
            { "relative configuration variable", { { "XDG_CONFIG_HOME", "relative/cfg" }, { "HOME", "/home/u" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/tmp" },
            { "temporary: TEMP before TMPDIR", { { "HOME", "/home/u" }, { "TEMP", "/var/tmp" }, { "TMPDIR", "/scratch" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/var/tmp" },
            { "temporary: TMP first", { { "HOME", "/home/u" }, { "TMP", "/t" }, { "TEMP", "/var/tmp" }, { "TMPDIR", "/scratch" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/t" },
            { "temporary: only TMPDIR", { { "HOME", "/home/u" }, { "TMPDIR", "/scratch" } }, "/home/u/.config/ozmar3d", "/home/u/.local/share/ozmar3d", "/scratch" },
        };
        for (const BasesCase& c : cases)
        {
            const std::string expected = std::string(c.name) + ": config=" + c.config + "\ndata=" + c.data + "\ntemp=" + c.temp + "\n";
            std::string output = RunWithFreshUserFolders(c.environment, &ReportBases, nullptr);
            // Only the data base of the case without a home says why it is empty.
            const size_t start = output.find("config=");
            CHECK_EQUAL(expected, std::string(c.name) + ": " + (start == std::string::npos ? output : output.substr(start)));
        }
    }

    TEST(Bases_KeepTheFirstAnswer)
    {
        const std::string output = RunWithFreshUserFolders({ { "XDG_CONFIG_HOME", "/cfg" }, { "HOME", "/home/u" } }, &ReportBasesTwiceAroundChangedVariables, nullptr);
        CHECK_EQUAL("config=/cfg/ozmar3d\ndata=/home/u/.local/share/ozmar3d\ntemp=/tmp\nagain config=/cfg/ozmar3d temp=/tmp\n", output);
    }

    TEST(Bases_WithoutHomeOrVariable_AreEmptyAndSaySoEveryTime)
    {
        const std::string output = RunWithFreshUserFolders({}, &ReportBasesWithoutAnyHome, nullptr);
        CHECK(output.find("config=[]\n") != std::string::npos);
        CHECK(output.find("data=[]\n") != std::string::npos);
        CHECK(output.find("later config=[/home/late/.config/ozmar3d]\n") != std::string::npos);
        CHECK_EQUAL(2u, CountOccurrences(output, "Can't get home directory!"));
    }

    TEST(LocalHandler_FoldersAreTheBases_AndTheDataFolderIsCreated)
    {
        ScopedTemporaryFolder folder;
        const std::string home = folder.Join("home");
        const std::string output = RunWithFreshUserFolders({ { "HOME", home }, { "TMPDIR", folder.Join("tmp") } }, &ReportHandlerFolders, nullptr);
        CHECK_EQUAL("config=" + home + "/.config/ozmar3d\ndata=" + home + "/.local/share/ozmar3d\ncache=" + folder.Join("tmp") + "\nshared=/usr/share\n", output);
        CHECK(PathExists(home + "/.local/share/ozmar3d"));
    }
}

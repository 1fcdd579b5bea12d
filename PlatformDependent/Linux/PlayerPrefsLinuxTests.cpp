#include "Runtime/Utilities/PlayerPrefs.h"

#include "PlatformDependent/Linux/UserFoldersTestSupport.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Testing/Testing.h"

#include <unistd.h>

#include <string>

// The folder is kept once the player settings exist, so every case runs in a
// fresh child with its own home folder.
namespace
{
    void AskBeforeAndAfterTheSettingsLoad(void*)
    {
        ReportLine("before: %s", PlayerPrefs::GetPath().c_str());
        ReportLine("again: %s", PlayerPrefs::GetPath().c_str());
        PlayerSettings* const settings = CreateObjectFromCode<PlayerSettings>();
        settings->SetCompanyName(core::string("A/B"));
        settings->SetProductName(core::string("Game"));
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        ReportLine("loaded: %s", PlayerPrefs::GetPath().c_str());
        // Kept from here on.
        settings->SetCompanyName(core::string("Other"));
        ReportLine("kept: %s", PlayerPrefs::GetPath().c_str());
    }

    void AskWithoutAConfigurationBase(void* userData)
    {
        // Nothing may appear in the current folder either.
        if (chdir(static_cast<const std::string*>(userData)->c_str()) != 0)
            return;
        ReportLine("path: [%s]", PlayerPrefs::GetPath().c_str());
    }
}

UNIT_TEST_SUITE(LinuxPlayerPrefsPath)
{
    TEST(GetPath_IsUnknownUntilTheSettingsExist_ThenTheCompanyAndProductFolders)
    {
        ScopedTemporaryFolder folder;
        const std::string base = folder.Join("home/.config/ozmar3d");
        const std::string output = RunWithFreshUserFolders({ { "HOME", folder.Join("home") } }, &AskBeforeAndAfterTheSettingsLoad, nullptr);
        CHECK_EQUAL("PlayerPrefs - Creating folder: " + base + "/unknown\n"
                    "PlayerPrefs - Creating folder: " + base + "/unknown/unknown\n"
                    "before: " + base + "/unknown/unknown\n"
                    "again: " + base + "/unknown/unknown\n"
                    "PlayerPrefs - Creating folder: " + base + "/A_B\n"
                    "PlayerPrefs - Creating folder: " + base + "/A_B/Game\n"
                    "loaded: " + base + "/A_B/Game\n"
                    "kept: " + base + "/A_B/Game\n",
            output);
        CHECK(PathExists(base + "/A_B/Game"));
    }

    TEST(GetPath_WithoutAConfigurationBase_IsEmpty_AndCreatesNothing)
    {
        ScopedTemporaryFolder folder;
        std::string current = folder.Path();
        const std::string output = RunWithFreshUserFolders({}, &AskWithoutAConfigurationBase, &current);
        CHECK(output.find("Can't get home directory!") != std::string::npos);
        CHECK(output.find("path: []\n") != std::string::npos);
        CHECK(output.find("PlayerPrefs - Creating folder") == std::string::npos);
        CHECK(!PathExists(folder.Join("unknown")));
    }
}

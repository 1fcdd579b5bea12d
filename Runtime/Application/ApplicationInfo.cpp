#include "Runtime/Application/ApplicationInfo.h"

#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<ApplicationInfo> gApplicationInfo(kMemManager, "Application", "ApplicationInfo");
}

ApplicationInfo& GetApplicationInfo()
{
    return *gApplicationInfo;
}

core::string ApplicationInfo::GetApplicationIdentifier() const
{
    return core::string();
}

core::string ApplicationInfo::GetApplicationBuildNumber() const
{
    return core::string();
}

core::string ApplicationInfo::GetVersion() const
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return core::string();
    const core::string& version = settings->GetBundleVersion();
    return core::string(version.c_str(), version.size(), version.get_memory_label());
}

core::string ApplicationInfo::GetInstallerName() const
{
    return core::string();
}

int ApplicationInfo::GetInstallMode() const
{
    return 0;
}

int ApplicationInfo::GetSandboxType() const
{
    return 0;
}

#pragma once
// ApplicationInfo: what the platform tells about the installed application.
// On this platform only the version is known (the player settings'); the
// other answers are empty or 0.

#include "Runtime/Core/Containers/String.h"

class ApplicationInfo
{
public:
    core::string GetApplicationIdentifier() const;
    core::string GetApplicationBuildNumber() const;
    // A copy of the player settings' bundle version, empty without settings.
    core::string GetVersion() const;
    core::string GetInstallerName() const;
    int GetInstallMode() const;
    int GetSandboxType() const;
};

// The process's instance (a run-time static).
ApplicationInfo& GetApplicationInfo();

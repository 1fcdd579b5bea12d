#pragma once
// The application's own folders and the per-user folders it keeps data in.

#include "Runtime/Core/Containers/String.h"

// The executable's absolute path, recorded at start-up.
void SetApplicationPath(const core::string& path);
// Links resolved.
core::string GetApplicationPath();
core::string GetApplicationFolder();

// The data folder chosen at start-up; empty before.
void SetApplicationContentsPath(const core::string& dataFolder);
core::string GetApplicationContentsPath();
core::string GetAppDataPath();
core::string GetStreamingAssetsPath();

// Walking up from the executable's folder: the first folder that holds
// ".hg", else the first that holds "build"; empty when neither is found.
core::string GetDeveloperWorkspaceRoot();

// Forwarded to the local handler.
core::string GetUserConfigFolder();
core::string GetUserAppDataFolder();
core::string GetUserAppCacheFolder();

// The folder names below the bases, from the player settings.
void SetApplicationCompanyAndProductName(const core::string& company, const core::string& product);
// base + company + product (made valid as names); created when missing,
// empty when that fails.
core::string GetPersistentDataPathApplicationSpecific();
core::string GetTemporaryCachePathApplicationSpecific();

#pragma once
// The game's data folder: chosen once per process, checked by its marker
// files, and the folders the player derives from it.

#include "Runtime/Core/Containers/String.h"

// The first valid of: the "datafolder" option, then beside the executable
// its name without extension plus "_Data", "DataSource" and "Data". Empty
// when none is valid. The first call fixes the answer until the run-time
// clean-up frees it.
core::string SelectDataFolder();

// Holds "globalgamemanagers", "boot.config" or "data.ozmar3d".
bool IsValidDataFolder(const core::string& path);

// Points the built-in resource paths named in serialized data into the
// given folder.
void AddPathRemapsForBuiltinResources(const core::string& resourcesFolder);

// The managed runtime's native libraries: <data>/Mono/x86_64 when that
// folder exists, else <data>/Mono.
core::string GetApplicationNativeLibsPath();

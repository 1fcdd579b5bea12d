#pragma once
// Internal to Runtime/Logging. The two services the player log needs that
// no layer below it owns yet; each behaves as that service's operation of the
// same name, and the log switches to the real one by dropping the namespace:
// - SelectDataFolder: the player start-up and the Linux platform layer.
// - OpenWithDefaultApp: the Linux platform layer.

#include "Runtime/Core/Containers/String.h"

namespace LogPlatformSeams
{
    // The "datafolder" switch when it names a data folder, else beside the
    // executable its name plus "_Data", then "DataSource", then "Data"; a
    // folder counts when it holds "globalgamemanagers", "boot.config" or
    // "data.ozmar3d". "" when none does.
    core::string SelectDataFolder();
    // Starts "xdg-open" with the path as its one argument, without a shell.
    bool OpenWithDefaultApp(const core::string& path);
}

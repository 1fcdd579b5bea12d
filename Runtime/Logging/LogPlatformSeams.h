#pragma once
// Internal to Runtime/Logging. The service the player log needs that no
// layer below it owns yet; it behaves as that service's operation of the same
// name, and the log switches to the real one by dropping the namespace:
// - OpenWithDefaultApp: the Linux platform layer.

#include "Runtime/Core/Containers/String.h"

namespace LogPlatformSeams
{
    // Starts "xdg-open" with the path as its one argument, without a shell.
    bool OpenWithDefaultApp(const core::string& path);
}

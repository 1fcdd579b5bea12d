#pragma once
// Internal to the player preferences front. A stand-in for the preferences
// folder of the Linux platform layer, until that layer exists; it behaves as
// the platform's operation of the same name, and the front switches to the
// real one by dropping the namespace.

#include "Runtime/Core/Containers/String.h"

namespace PlayerPrefsPlatformSeams
{
    // The folder of the preferences file: company and product folders under
    // the user configuration folder, each created when missing. Company and
    // product are "unknown" until the player settings exist. "" when there is
    // no configuration folder or a folder cannot be created.
    core::string GetPath();
}

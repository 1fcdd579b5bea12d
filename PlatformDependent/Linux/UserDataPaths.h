#pragma once
// The per-user base folders of the player on Linux: configuration, data and
// temporary cache. Company and product folders are added by the callers.

#include "Runtime/Core/Containers/String.h"

// The XDG variable's value when it is an absolute path, else HOME joined with
// homeDefault, each followed by "ozmar3d" (after homeDefault only when
// appendProductFolder). Without either: logs "Can't get home directory!" and
// gives "".
core::string GetXDGCompliantPath(const core::string& variable, const core::string& homeDefault, bool appendProductFolder);

// The configuration base ("$XDG_CONFIG_HOME/ozmar3d" or
// "$HOME/.config/ozmar3d"), kept once it is not empty.
core::string GetPersistentDataPath();

// The first of TMP, TEMP and TMPDIR that is set, else "/tmp"; kept once it
// is not empty.
core::string GetTemporaryCachePath();

#pragma once
// The process's working folder, however long it is.

#include "Runtime/Core/Containers/String.h"

// False with errno set when it cannot be read (removed, unreadable, or
// longer than the 1 MiB this reads at most).
bool GetProcessWorkingDirectory(core::string& out);

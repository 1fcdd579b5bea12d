#pragma once
// Test support: a forked child with its own user-folder variables and the
// kept user folders forgotten, as in a freshly started player.

#include "Runtime/Logging/LogTestSupport.h"

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string> > UserFolderEnvironment;

// Runs body(userData) in a child where HOME, the XDG configuration and data
// variables and TMP, TEMP and TMPDIR are unset except those given, with the
// console on standard output. The child's output, or "child failed: " and it
// when the child did not exit with 0.
std::string RunWithFreshUserFolders(const UserFolderEnvironment& environment, void (*body)(void* userData), void* userData);

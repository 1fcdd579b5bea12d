#pragma once
// Loading and starting the managed runtime from the data folder, as the
// process entry does before the engine initialises. Main thread.

#include "Runtime/Core/Containers/String.h"

// 0 on success; 1, after "Failed to load mono\n", on failure. With an empty
// data folder the assemblies come from the developer workspace. The
// application path is not read.
int LoadScriptingRuntime(const core::string& dataFolder, const core::string& applicationPath, int argc, const char** argv);

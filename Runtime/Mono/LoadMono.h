#pragma once
// Choosing, finding, opening and binding the managed runtime library. The
// runtime ships in the data folder; every runtime function is then called
// through the pointers of MonoFunctions.h. Main thread, during start-up.

#include "Runtime/Core/Containers/String.h"

// The opened runtime library; null while none is bound.
extern void* g_MonoModule;
// The path the opened library came from; empty while none is bound.
const core::string& GetMonoModulePath();

// "scripting-runtime-version" of the boot configuration, "legacy" or
// "latest" in any case, sets the scripting runtime version; another value
// prints that it is invalid and keeps the version.
void DetectMonoVersion();

// For the current version: the runtime folder in the data folder (the
// executable's folder joined with "Data" when there is none) and the library
// file in its architecture folder.
void GetMonoPaths(core::string& libraryPath, core::string& runtimeFolder);

// Opens the library and binds every entry point; each missing required one
// is reported. False, with the library closed and every pointer null, when
// the library cannot be opened or a required entry point is missing.
bool LoadMono(const core::string& libraryPath);

// Closes the bound library, if any: every pointer becomes null and the
// library's path is released.
void UnloadMono();

#pragma once
// Starting and stopping the managed runtime once its library is bound:
// collector options, search folders, crash handlers, debugger options, the
// root domain, the main thread, every internal call and the
// `loadedScriptingRuntime` notice. Main thread; no other thread uses the
// runtime before that notice. The runtime cannot start again in the same
// process after CleanupMono.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"

#include <vector>

// LoadMono, then `beforeInitialize` when given (it must answer true), then
// InitializeMonoFromMain. A failed start-up prints "mono: initialization
// failed\n"; a failed load or callback answers false without a message.
bool LoadAndInitializeMono(const std::vector<core::string>& assemblyFolders, const core::string& configFolder, core::string dataFolder,
    const core::string& libraryPath, int argc, const char** argv, bool (*beforeInitialize)());

// True when the root domain exists and everything after it ran. A failure
// at the root domain leaves the start-up state (container, search folders,
// handlers) in place; the player then stops.
bool InitializeMonoFromMain(const std::vector<core::string>& assemblyFolders, core::string configFolder, core::string dataFolder, int argc,
    const char** argv, bool debugFlag);

// Prints the folders, gives the runtime the first one and the NUL-separated
// list, and stores the list for the runtime manager. `folders` is not empty.
void SetupMonoPaths(const std::vector<core::string>& assemblyFolders, const core::string& configFolder);

// The runtime library stays loaded; SIGSEGV and SIGABRT get their default
// actions back, the other crash signals keep the handler.
void CleanupMono();

bool IsMonoInitialized();
// The allocation root of the managed domain; null before start-up and after
// clean-up.
const MemLabelId* GetMonoDomainContainer();

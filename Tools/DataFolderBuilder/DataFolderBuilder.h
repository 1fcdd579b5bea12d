#pragma once
// Writes a game data folder from its description: boot.config, app.info,
// every serialized file, and, when asked, the managed runtime and the
// Managed/ assemblies. Everything is built in memory and checked first, so
// a refused description writes nothing; nothing is written outside the
// output folder.

#include "Tools/DataFolderBuilder/DataFolderDescription.h"

#include <string>

// The runtime library and the engine's assemblies the builder places.
struct DataFolderSources
{
    std::string monoRuntimeLibrary; // the project's runtime layer
    std::string monoConfigFolder = "/etc/mono";
    std::string systemAssemblyFolder = "/usr/lib/mono/4.5";
    // The class library's native half (number formatting, file and clock calls).
    std::string systemNativeLibrary = "/usr/lib/libmono-native.so";
    std::string engineAssemblyFolder; // the engine's built assemblies
};

// The sources of this build.
DataFolderSources DefaultDataFolderSources();

// False with a message when the description cannot be written; the output
// folder is created when missing.
bool BuildDataFolder(const DataFolderDescription& description, const std::string& outFolder, const DataFolderSources& sources, std::string& error);

#pragma once
// Test support for native plug-ins: the fixture libraries the test build
// makes, data folders laid out from a list of entries, and the calls the
// fixture plug-ins report. The data folder is chosen once per process, so
// everything here runs in a forked child.

#include <string>
#include <vector>

class RecordingGfxDevice;

// Entries relative to the data folder: "path/" makes a folder, "path<foo"
// copies the fixture library libfoo.so there, "path=text" writes the text,
// a bare path writes an empty file.
bool MakeDataFolderEntries(const std::string& dataFolder, const std::vector<std::string>& entries);

// Runs body(dataFolder, userData) in a forked child whose data folder is
// laid out from the entries; the child's output, or why it failed.
std::string RunWithDataFolder(const std::vector<std::string>& entries, void (*body)(const std::string& dataFolder, void* userData),
    void* userData = nullptr);

// Writes the folder's marker and makes it this process's data folder (the
// command line's "datafolder" option); false when it was chosen before.
bool UseDataFolder(const std::string& dataFolder);

// Points a copied fixture plug-in's reports at the call log; false when the
// library cannot be opened.
bool InstallPluginSink(const std::string& libraryPath);

// The fixture plug-ins' reports, one line each, in order; with a device set
// they go to its call lines instead, interleaved with the device's own.
std::string& PluginCalls();
void SetPluginCallDevice(RecordingGfxDevice* device);

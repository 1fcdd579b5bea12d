#pragma once
// Internal to Runtime/Logging. Stand-ins for the few file-system and platform
// services the player log needs, until the file system and the Linux platform
// layer exist; each behaves as that service's operation of the same name. The
// log switches to the real ones by dropping the namespace.

#include "Runtime/Core/Containers/String.h"

namespace LogPlatformSeams
{
    // Creates the folder and every missing parent; an existing folder is no
    // error, an empty path does nothing.
    bool CreateDirectoryRecursive(const core::string& path);
    // The path without its last component; "" for a single component.
    core::string DeleteLastPathNameComponent(const core::string& path);
    // folder + "/" + name with exactly one slash between them.
    core::string AppendPathName(const core::string& folder, const core::string& name);
    // Backslashes become slashes.
    void ConvertSeparatorsToOzmar(core::string& path);
    // The text made usable as one file or folder name: leading blanks and
    // control characters removed, separators and reserved characters replaced
    // by '_', trailing blanks and dots removed (so "." and ".." become empty).
    core::string MakeFileNameValid(const core::string& name);
    // Whether a regular file exists at the path.
    bool IsFileCreated(const core::string& path);
    // Whether another open holds the file's advisory lock (the console log
    // takes a shared one while it is open).
    bool IsFileOrDirectoryInUse(const core::string& path);
    // Moves a file over any file at the destination; false (logging "Path %s
    // is a directory") when the source is a folder.
    bool MoveReplaceFile(const core::string& from, const core::string& to);
    // Size in bytes of the regular file at the path, -1 when there is none.
    long long GetFileLength(const core::string& path);
    // The whole file as text; false when it cannot be read.
    bool ReadStringFromFile(core::string_with_label<kMemTempAllocId>* out, const core::string& path);

    // "ozmar3d" under the configuration base ("XDG_CONFIG_HOME", else ".config"
    // in the home folder); "" when no home folder is known.
    core::string GetPersistentDataPath();
    // The "datafolder" switch when it names a data folder, else beside the
    // executable its name plus "_Data", then "DataSource", then "Data"; a
    // folder counts when it holds "globalgamemanagers", "boot.config" or
    // "data.ozmar3d". "" when none does.
    core::string SelectDataFolder();
    // No boot configuration is read yet: no key is ever present.
    bool BootConfigHasKey(const char* key);
    // Starts "xdg-open" with the path as its one argument, without a shell.
    bool OpenWithDefaultApp(const core::string& path);
}

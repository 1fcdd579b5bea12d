#pragma once
// MemoryFile: what the memory file system attaches to an entry it opened.
// It holds its own reference to the file data, so a file stays readable
// after its node is deleted or replaced.

#include "Runtime/VirtualFileSystem/FileSystemFlags.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

#include <stdint.h>

struct MemoryFile
{
    MemoryFileData* data; // one reference
    FilePermission permission;
    uint64_t position;

    bool CanRead() const { return permission == kReadPermission || permission == kReadWritePermission; }
    bool CanWrite() const { return permission != kReadPermission; }
};

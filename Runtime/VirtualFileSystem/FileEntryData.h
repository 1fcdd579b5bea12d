#pragma once
// FileEntryData: the record behind every FileSystemEntry and FileAccessor.
// The handler that resolved the path owns what it attaches (openFile and
// anything set up in InitializeFileEntry); the record only carries it.

#include "Runtime/VirtualFileSystem/FileSystemFlags.h"

#include <stddef.h>
#include <stdint.h>

class FileSystemHandler;
class FileAccessorHandler;

enum { kFileEntryPathCapacity = 1040 };

struct FileEntryData
{
    char path[kFileEntryPathCapacity];       // zero-terminated, cut to fit, "\" stored as "/"
    FileSystemHandler* entryHandler;         // entry operations
    FileAccessorHandler* accessorHandler;    // open-file operations
    void* openFile;                          // the handler's open file; null when closed
    uint32_t lastError;                      // FileErrorCode of the last failure

    FileEntryData();
    // No handler, no open file, no error.
    explicit FileEntryData(const char* path);
    // Copies path and handlers; the copy has no open file and no error and
    // is initialised by the entry handler.
    FileEntryData(const FileEntryData& other);
    FileEntryData& operator=(const FileEntryData& other);
    ~FileEntryData();

    void SetPath(const char* text);
    void SetPath(const char* text, size_t length);
};

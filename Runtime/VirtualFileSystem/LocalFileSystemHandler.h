#pragma once
// LocalFileSystemHandler: what every local-disk handler shares: entries are
// served by the handler itself, and a local file maps to itself in ToLocal.

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    bool ToLocal(const FileEntryData& entry, core::string& localPath, uint64_t& localOffset, uint64_t& localSize) override;
    const char* Name() const override { return "local"; }
};

// The platform layer's local handler, which the file system mounts unless
// another factory is set; defined by the platform layer.
FileSystemHandler* CreateLocalFileSystemHandler();

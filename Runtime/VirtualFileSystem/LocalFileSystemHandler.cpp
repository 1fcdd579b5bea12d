#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

#include "Runtime/Core/Containers/String.h"

void LocalFileSystemHandler::InitializeFileEntry(FileEntryData& entry)
{
    entry.entryHandler = this;
    entry.accessorHandler = this;
}

void LocalFileSystemHandler::DestroyFileEntry(FileEntryData&)
{
}

bool LocalFileSystemHandler::ToLocal(const FileEntryData& entry, core::string& localPath, uint64_t& localOffset, uint64_t& localSize)
{
    if (!Exists(entry))
        return false;
    localPath.assign(entry.path);
    localOffset = 0;
    localSize = Size(entry);
    return true;
}

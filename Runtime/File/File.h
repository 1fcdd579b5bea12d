#pragma once
// File: the plain open-read-write-close wrapper over FileAccessor that the
// loaders and the asynchronous read thread's file cache use.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

#include <stddef.h>
#include <stdint.h>

class File : public NonCopyable
{
public:
    File();
    ~File();

    bool Open(const core::string& path, FilePermission permission, FileAutoBehavior behavior = kNormalBehavior);
    bool Open(const char* path, FilePermission permission, FileAutoBehavior behavior = kNormalBehavior);
    bool Close();
    bool IsOpen() const { return m_Accessor.IsOpen(); }

    // Bytes read at the current position, advancing it.
    size_t Read(void* destination, size_t count);
    // Bytes read at an absolute position; the current position is kept.
    size_t Read(uint64_t position, void* destination, size_t count);
    bool Write(const void* data, size_t count);
    bool Write(uint64_t position, const void* data, size_t count);
    bool Seek(int64_t position, FileOrigin origin);
    uint64_t GetPosition() const { return m_Accessor.Position(); }
    uint64_t GetFileLength() const { return m_Accessor.Size(); }
    bool SetFileLength(uint64_t length) { return m_Accessor.SetLength(length); }

    const char* GetPath() const { return m_Accessor.Path(); }

private:
    FileAccessor m_Accessor;
};

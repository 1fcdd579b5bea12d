#include "Runtime/VirtualFileSystem/FileAccessor.h"

#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

FileAccessor::FileAccessor()
    : m_IsOpen(false)
{
}

FileAccessor::~FileAccessor()
{
    Close();
}

bool FileAccessor::Open(FileSystemEntry& entry, FilePermission permission, FileAutoBehavior behavior)
{
    Close();
    m_Data = entry.Data();
    if (m_Data.accessorHandler == nullptr)
        return false;
    m_IsOpen = m_Data.accessorHandler->Open(m_Data, permission, behavior);
    return m_IsOpen;
}

bool FileAccessor::Open(const char* path, FilePermission permission, FileAutoBehavior behavior)
{
    FileSystemEntry entry(path);
    return Open(entry, permission, behavior);
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
    {
        // A shared file belongs to the entry that locked it.
        m_Data.openFile = nullptr;
        return true;
    }
    m_IsOpen = false;
    return m_Data.accessorHandler->Close(m_Data);
}

void FileAccessor::AttachShared(const FileEntryData& data)
{
    Close();
    m_Data = data;
    m_Data.openFile = data.openFile;
}

bool FileAccessor::Read(size_t size, void* buffer, size_t* read)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (read != nullptr)
            *read = 0;
        return false;
    }
    return m_Data.accessorHandler->Read(m_Data, size, buffer, read);
}

bool FileAccessor::Read(uint64_t offset, size_t size, void* buffer, size_t* read)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (read != nullptr)
            *read = 0;
        return false;
    }
    return m_Data.accessorHandler->Read(m_Data, offset, size, buffer, read);
}

bool FileAccessor::Write(size_t size, const void* data, size_t* written)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (written != nullptr)
            *written = 0;
        return false;
    }
    return m_Data.accessorHandler->Write(m_Data, size, data, written);
}

bool FileAccessor::Write(uint64_t offset, size_t size, const void* data, size_t* written)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (written != nullptr)
            *written = 0;
        return false;
    }
    return m_Data.accessorHandler->Write(m_Data, offset, size, data, written);
}

bool FileAccessor::Seek(int64_t offset, FileOrigin origin)
{
    return m_Data.accessorHandler != nullptr && m_Data.accessorHandler->Seek(m_Data, offset, origin);
}

bool FileAccessor::SetLength(uint64_t length)
{
    return m_Data.accessorHandler != nullptr && m_Data.accessorHandler->SetLength(m_Data, length);
}

uint64_t FileAccessor::Position() const
{
    return m_Data.accessorHandler != nullptr ? m_Data.accessorHandler->Position(m_Data) : 0;
}

uint64_t FileAccessor::Size() const
{
    if (m_Data.accessorHandler == nullptr || m_Data.openFile == nullptr)
        return 0;
    return m_Data.accessorHandler->Size(m_Data);
}

#include "Runtime/File/AsyncReadFileCache.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/File/File.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

AsyncReadFileCache::AsyncReadFileCache(const MemLabelId& label)
    : m_Label(label)
    , m_Entries(label)
{
}

AsyncReadFileCache::~AsyncReadFileCache()
{
    CloseAll();
}

File* AsyncReadFileCache::Open(const core::string& path)
{
    const core::string absolute = PathToAbsolutePath(path);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].path == absolute)
        {
            Entry used = m_Entries[i];
            m_Entries.erase(m_Entries.begin() + i);
            m_Entries.push_back(used);
            return used.file;
        }
    }

    File* file = new (m_Label, alignof(File), __FILE__, __LINE__) File();
    if (!file->Open(absolute, kReadPermission))
    {
        delete_internal(file, m_Label);
        DebugStringToFile(Format("Could not open file %s for read", absolute.c_str()), __FILE__, __LINE__, -1, kError);
        return nullptr;
    }
    if (m_Entries.size() >= kMaxOpenFiles)
        CloseAt(0);
    m_Entries.push_back(Entry{ core::string(absolute, m_Label), file });
    return file;
}

void AsyncReadFileCache::Close(const core::string& path)
{
    const core::string absolute = PathToAbsolutePath(path);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].path == absolute)
        {
            CloseAt(i);
            return;
        }
    }
}

void AsyncReadFileCache::CloseAll()
{
    while (!m_Entries.empty())
        CloseAt(m_Entries.size() - 1);
}

void AsyncReadFileCache::CloseAt(size_t index)
{
    delete_internal(m_Entries[index].file, m_Label);
    m_Entries.erase(m_Entries.begin() + index);
}

#include "Runtime/File/File.h"

#include "Runtime/Core/Containers/String.h"

File::File()
{
}

File::~File()
{
    Close();
}

bool File::Open(const core::string& path, FilePermission permission, FileAutoBehavior behavior)
{
    return Open(path.c_str(), permission, behavior);
}

bool File::Open(const char* path, FilePermission permission, FileAutoBehavior behavior)
{
    return m_Accessor.Open(path, permission, behavior);
}

bool File::Close()
{
    return m_Accessor.Close();
}

size_t File::Read(void* destination, size_t count)
{
    size_t read = 0;
    m_Accessor.Read(count, destination, &read);
    return read;
}

size_t File::Read(uint64_t position, void* destination, size_t count)
{
    size_t read = 0;
    m_Accessor.Read(position, count, destination, &read);
    return read;
}

bool File::Write(const void* data, size_t count)
{
    size_t written = 0;
    return m_Accessor.Write(count, data, &written) && written == count;
}

bool File::Write(uint64_t position, const void* data, size_t count)
{
    size_t written = 0;
    return m_Accessor.Write(position, count, data, &written) && written == count;
}

bool File::Seek(int64_t position, FileOrigin origin)
{
    return m_Accessor.Seek(position, origin);
}

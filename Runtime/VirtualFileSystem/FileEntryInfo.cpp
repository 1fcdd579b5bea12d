#include "Runtime/VirtualFileSystem/FileEntryInfo.h"

namespace
{
    uint32_t MixFlag(bool value, int shift)
    {
        return core::detail::hash_jenkins32(value ? 1u : 0u) << shift;
    }
}

void FileEntryInfo::SetPath(const char* text)
{
    size_t length = strlen(text);
    if (length > sizeof(path) - 1)
        length = sizeof(path) - 1;
    memcpy(path, text, length);
    path[length] = 0;
}

namespace core
{
    uint32_t hash<FileEntryInfo>::operator()(const FileEntryInfo& info) const
    {
        if (info.hash.IsValid())
            return info.hash.PackToUInt32();
        uint32_t result = core::detail::hash_bytes(info.path, strlen(info.path));
        result ^= core::detail::hash_bytes(info.guid.data, sizeof(info.guid.data));
        result ^= uint32_t(uint64_t(info.lastModified.GetTicks()));
        result ^= MixFlag(info.m_isDir, 1);
        result ^= MixFlag(info.m_isSymLink, 2);
        result ^= MixFlag(info.m_isHidden, 3);
        return result;
    }
}

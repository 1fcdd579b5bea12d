#pragma once
// FileEntryInfo: one record of a folder listing. Records are equal when
// their paths are; the hash mixes every field so that a record differing in
// any of them is not found in a set.

#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

struct FileEntryInfo
{
    char path[kFileEntryPathCapacity];
    Hash128 hash;           // content hash; zero when the handler has none
    OzmarGUID guid;         // asset identifier; zero when unknown
    DateTime lastModified;
    bool m_isDir;
    bool m_isSymLink;
    bool m_isHidden;

    FileEntryInfo() : m_isDir(false), m_isSymLink(false), m_isHidden(false) { path[0] = 0; }

    void SetPath(const char* text);

    bool operator==(const FileEntryInfo& other) const { return strcmp(path, other.path) == 0; }
    bool operator!=(const FileEntryInfo& other) const { return !(*this == other); }
};

namespace core
{
    template<>
    struct hash<FileEntryInfo>
    {
        uint32_t operator()(const FileEntryInfo& info) const;
    };
}

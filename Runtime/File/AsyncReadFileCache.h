#pragma once
// AsyncReadFileCache: the files a read manager keeps open between commands,
// by absolute path, the least recently used closed first when full. Not
// locked: each cache belongs to one lock of its manager.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

class File;

class AsyncReadFileCache
{
public:
    static const size_t kMaxOpenFiles = 8;

    explicit AsyncReadFileCache(const MemLabelId& label);
    ~AsyncReadFileCache();

    // The open file for the path (made absolute first), or null after
    // logging "Could not open file %s for read".
    File* Open(const core::string& path);
    void Close(const core::string& path);
    void CloseAll();

private:
    struct Entry
    {
        core::string path;
        File* file;
    };

    void CloseAt(size_t index);

    MemLabelId m_Label;
    dynamic_array<Entry> m_Entries; // most recently used last
};

#pragma once
// MemoryFileData: the content of one file of the memory file system. It is
// reference-counted: the file system's node holds one reference, every open
// file and every copy-on-write sharer another. Offsets and sizes are in bytes.

#include "Runtime/Core/SharedObject.h"

#include <stddef.h>

class MemoryFileData : public SharedObject<MemoryFileData>
{
public:
    explicit MemoryFileData(const MemLabelId& label) : SharedObject<MemoryFileData>(label) {}
    virtual ~MemoryFileData() {}

    // A direct view of the whole content, for kinds that keep it in one piece:
    // true with the address, which stays valid until Unlock. The kinds here
    // keep blocks and refuse.
    virtual bool Lock(void** data)
    {
        *data = nullptr;
        return false;
    }
    virtual void Unlock(void* data) { (void)data; }

    // Return the number of bytes moved.
    virtual size_t Read(size_t offset, size_t size, void* buffer) const = 0;
    virtual size_t Write(size_t offset, size_t size, const void* data) = 0;
    virtual void SetLength(size_t length) = 0;
    virtual size_t Size() const = 0;
    // A new, independent copy with one reference, or null when this kind of
    // content cannot be duplicated.
    virtual MemoryFileData* Clone() const = 0;

    MemoryFileData(const MemoryFileData&) = delete;
    MemoryFileData& operator=(const MemoryFileData&) = delete;
};

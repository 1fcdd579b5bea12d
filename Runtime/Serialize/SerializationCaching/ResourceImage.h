#pragma once
// Whole-file copies of a serialized file's companion resource files, which
// the streamed reader takes data stored outside the serialized file from.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

class ResourceImage
{
public:
    // Reads the whole file. A file that cannot be read completely (4 GiB or
    // more, or a short read) is reported and leaves the image empty and not
    // complete: never a truncated length over partial data.
    explicit ResourceImage(const core::string& path);
    ~ResourceImage();

    uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    bool IsComplete() const { return m_Complete; }

    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

private:
    uint8_t* m_Data;
    uint32_t m_Size;
    bool m_Complete;
};

// The slot of the group a resource field's data belongs to.
enum ActiveResourceImage
{
    kGPUResourceImage = 0, // the "resG" file
    kStreamingResourceImage = 1, // the "res" file
    kResourceImageCount = 2,
};

// Slot 0 the "resG" file, slot 1 the "res" file; not owned.
struct ResourceImageGroup
{
    static constexpr int kSlotCount = 3;

    ResourceImageGroup() : resourceImages() {}

    ResourceImage* resourceImages[kSlotCount];
};

#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

ResourceImage::ResourceImage(const core::string& path)
    : m_Data(nullptr)
    , m_Size(0)
    , m_Complete(false)
{
    const uint64_t length = GetFileLength(path);
    // The length is stored in 32 bits: a longer file cannot be an image.
    if (length <= UINT32_MAX)
    {
        m_Size = static_cast<uint32_t>(length);
        m_Data = static_cast<uint8_t*>(malloc_internal(m_Size, 16, kMemResource, kAllocateOptionNone, __FILE__, __LINE__));
        m_Complete = ReadFromFile(path, m_Data, 0, m_Size);
    }
    if (m_Complete)
        return;
    DebugStringToFile("Resource image couldn't be loaded completely", __FILE__, __LINE__, -1, kError);
    free_alloc_internal(m_Data, kMemResource);
    m_Data = nullptr;
    m_Size = 0;
}

ResourceImage::~ResourceImage()
{
    free_alloc_internal(m_Data, kMemResource);
}

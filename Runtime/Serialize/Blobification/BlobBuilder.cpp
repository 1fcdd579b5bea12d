#include "Runtime/Serialize/Blobification/BlobBuilder.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Serialize/Blobification/BlobSize.h"

#include <string.h>

BlobBuilder::BlobBuilder(MemLabelId label, size_t pageSize)
    : m_Label(label)
    , m_PageSize(pageSize)
    , m_Pages(label)
{
    OpenPage(0, pageSize);
}

BlobBuilder::~BlobBuilder()
{
    for (Page& page : m_Pages)
        free_alloc_internal(page.memory, m_Label);
}

bool BlobBuilder::OpenPage(size_t offset, size_t capacity)
{
    void* memory = malloc_internal(capacity, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    memset(memory, 0, capacity);
    m_Pages.push_back(Page {static_cast<uint8_t*>(memory), offset, 0, capacity});
    return true;
}

void* BlobBuilder::Allocate(size_t size, size_t alignment)
{
    Page& last = m_Pages.back();
    const size_t aligned = BlobAlign(last.offset + last.used, alignment);
    const size_t local = aligned - last.offset;
    // A piece that would end exactly at the page's end opens a new page.
    if (local + size < last.capacity)
    {
        last.used = local + size;
        return last.memory + local;
    }
    last.used = local;
    if (!OpenPage(aligned, BlobAlign(size > m_PageSize ? size : m_PageSize, m_PageSize)))
        return nullptr;
    Page& page = m_Pages.back();
    page.used = size;
    return page.memory;
}

int32_t BlobBuilder::PtrToOffset(const void* pointer) const
{
    const uint8_t* address = static_cast<const uint8_t*>(pointer);
    for (size_t i = m_Pages.size(); i-- > 0;)
    {
        const Page& page = m_Pages[i];
        if (page.memory <= address && address <= page.memory + page.used)
            return static_cast<int32_t>(page.offset + static_cast<size_t>(address - page.memory));
    }
    return 0;
}

size_t BlobBuilder::CountBlobSize() const
{
    const Page& last = m_Pages.back();
    return last.offset + last.used;
}

void BlobBuilder::CopyBlob(uint8_t* destination) const
{
    for (const Page& page : m_Pages)
    {
        if (page.used != 0)
            memcpy(destination, page.memory, page.used);
        destination += page.used;
    }
}

uint8_t* BlobBuilder::CreateBlob(MemLabelId label) const
{
    const size_t size = CountBlobSize();
    uint8_t* blob = static_cast<uint8_t*>(malloc_internal(size > 0 ? size : 1, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (blob != nullptr)
        CopyBlob(blob);
    return blob;
}

#pragma once
// An allocator that lays out a relocatable blob by hand: pieces are handed
// out zeroed from pages that follow each other without gaps in the final
// blob, addresses turn into blob offsets, and at the end the pages are
// copied into one block. Alignments hold relative to the blob's start (the
// block is 16-byte aligned). Nothing is freed or moved before destruction.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/RuntimeBaseAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

// A 32-bit offset from the slot to its target; 0 is null.
template<class T>
class BlobOffsetPtr
{
public:
    BlobOffsetPtr() : m_Offset(0) {}

    void SetOffset(int32_t offset) { m_Offset = offset; }
    int32_t GetOffset() const { return m_Offset; }
    bool IsNull() const { return m_Offset == 0; }
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + m_Offset);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    int32_t m_Offset;
};

class BlobBuilder : public RuntimeBaseAllocator
{
public:
    struct Page
    {
        uint8_t* memory;  // 16-byte aligned, zero-filled when created
        size_t offset;    // where the page starts in the blob
        size_t used;
        size_t capacity;
    };

    // pageSize is a power of two.
    BlobBuilder(MemLabelId label, size_t pageSize);
    ~BlobBuilder();

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    // The blob offset of an address inside the pages (the end of a page's
    // used bytes included); 0 for any other address.
    int32_t PtrToOffset(const void* pointer) const;
    size_t CountBlobSize() const;
    // Writes the blob into destination, which holds CountBlobSize() bytes.
    void CopyBlob(uint8_t* destination) const;
    // A copy in a block of CountBlobSize() bytes at alignment 16 under label,
    // freed by the caller under the same label.
    uint8_t* CreateBlob(MemLabelId label) const;

    BlobBuilder(const BlobBuilder&) = delete;
    BlobBuilder& operator=(const BlobBuilder&) = delete;

private:
    bool OpenPage(size_t offset, size_t capacity);

    MemLabelId m_Label;
    size_t m_PageSize;
    dynamic_array<Page> m_Pages;
};

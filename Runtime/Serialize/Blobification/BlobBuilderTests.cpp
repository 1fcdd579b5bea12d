#include "Runtime/Serialize/Blobification/BlobBuilder.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

namespace
{
    template<class T>
    void SetOffsetPtr(BlobBuilder& builder, BlobOffsetPtr<T>& pointer, const void* target)
    {
        pointer.SetOffset(target == nullptr ? 0 : builder.PtrToOffset(target) - builder.PtrToOffset(&pointer));
    }

    template<class T>
    T* AllocateZeroed(BlobBuilder& builder, size_t size = sizeof(T), size_t alignment = alignof(T))
    {
        void* memory = builder.Allocate(size, alignment);
        memset(memory, 0, size);
        return static_cast<T*>(memory);
    }

    uint8_t* CopyOut(BlobBuilder& builder)
    {
        uint8_t* blob = static_cast<uint8_t*>(malloc_internal(builder.CountBlobSize(), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        builder.CopyBlob(blob);
        return blob;
    }

    struct BlobString
    {
        BlobOffsetPtr<char> text;
    };

    struct BlobArrayOfStrings
    {
        BlobOffsetPtr<BlobString> elements;
        uint32_t count;
    };

    struct TwoPointers
    {
        BlobOffsetPtr<uint8_t> first;
        BlobOffsetPtr<int> second;
    };

    struct BackRefRecord
    {
        BlobOffsetPtr<uint32_t> negativeOffset;
    };

    struct BackRefRoot
    {
        BlobOffsetPtr<BackRefRecord> backRef;
    };

    // A string of text allocated in the builder, pointed at by pointer.
    void AllocateString(BlobBuilder& builder, BlobString& string, const char* text)
    {
        const size_t size = strlen(text) + 1;
        char* characters = AllocateZeroed<char>(builder, size, 1);
        memcpy(characters, text, size);
        SetOffsetPtr(builder, string.text, characters);
    }
}

UNIT_TEST_SUITE(BlobBuilder)
{
    TEST(CreateBlob_WithUInt32_ReturnsCopyOfInput)
    {
        BlobBuilder builder(kMemTempAlloc, 32768);
        uint32_t* value = static_cast<uint32_t*>(builder.Allocate(sizeof(uint32_t), alignof(uint32_t)));
        *value = 5;

        uint8_t* blob = CopyOut(builder);
        CHECK_EQUAL(5u, *reinterpret_cast<uint32_t*>(blob));
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithBlobString_ReturnsCopyOfInput)
    {
        BlobBuilder builder(kMemTempAlloc, 32768);
        BlobString* root = AllocateZeroed<BlobString>(builder);
        AllocateString(builder, *root, "Hello");

        uint8_t* blob = CopyOut(builder);
        CHECK_EQUAL("Hello", reinterpret_cast<BlobString*>(blob)->text.Get());
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithBlobArrayOfBlobStrings_ReturnsCopyOfInput)
    {
        BlobBuilder builder(kMemTempAlloc, 32768);
        BlobArrayOfStrings* root = AllocateZeroed<BlobArrayOfStrings>(builder);
        BlobString* elements = AllocateZeroed<BlobString>(builder, 3 * sizeof(BlobString), alignof(BlobString));
        root->count = 3;
        SetOffsetPtr(builder, root->elements, elements);
        AllocateString(builder, elements[0], "");
        AllocateString(builder, elements[1], "2");
        AllocateString(builder, elements[2], "3");

        uint8_t* blob = CopyOut(builder);
        const BlobArrayOfStrings* copy = reinterpret_cast<BlobArrayOfStrings*>(blob);
        CHECK_EQUAL(3u, copy->count);
        CHECK_EQUAL("", copy->elements[0].text.Get());
        CHECK_EQUAL("2", copy->elements[1].text.Get());
        CHECK_EQUAL("3", copy->elements[2].text.Get());
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithFixedCharArray_ReturnsCopyOfInput)
    {
        BlobBuilder builder(kMemTempAlloc, 8);
        uint8_t* bytes = static_cast<uint8_t*>(builder.Allocate(256, 1));
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<uint8_t>(i);

        CHECK_EQUAL(256u, builder.CountBlobSize());
        uint8_t* blob = CopyOut(builder);
        for (int i = 0; i < 256; ++i)
            CHECK_EQUAL(i, static_cast<int>(blob[i]));
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithAllocationAlignedToPageSize_ReturnsDataAlignedToPageSize)
    {
        BlobBuilder builder(kMemTempAlloc, 64);
        BlobOffsetPtr<int>* root = AllocateZeroed<BlobOffsetPtr<int>>(builder);
        int* value = static_cast<int*>(builder.Allocate(sizeof(int), 64));
        *value = 19088743;
        SetOffsetPtr(builder, *root, value);

        const size_t blobSize = builder.CountBlobSize();
        CHECK(blobSize > (sizeof(BlobOffsetPtr<int>) + sizeof(int)));
        uint8_t* blob = CopyOut(builder);
        BlobOffsetPtr<int>* copy = reinterpret_cast<BlobOffsetPtr<int>*>(blob);
        CHECK_EQUAL(19088743, *copy->Get());
        CHECK_EQUAL(0, (reinterpret_cast<uint8_t*>(copy->Get()) - blob) % 64);
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithAllocationAlignedToPageSizeAfterIrregularlyAlignedAllocation_ReturnsDataAlignedToPageSize)
    {
        BlobBuilder builder(kMemTempAlloc, 64);
        TwoPointers* root = AllocateZeroed<TwoPointers>(builder);
        uint8_t* irregular = AllocateZeroed<uint8_t>(builder, 96, 1);
        SetOffsetPtr(builder, root->first, irregular);
        int* aligned = AllocateZeroed<int>(builder, sizeof(int), 64);
        SetOffsetPtr(builder, root->second, aligned);

        uint8_t* blob = CopyOut(builder);
        const TwoPointers* copy = reinterpret_cast<TwoPointers*>(blob);
        CHECK_EQUAL(0, (4 + copy->second.GetOffset()) % 64);
        free_alloc_internal(blob, kMemTempAlloc);
    }

    TEST(CreateBlob_WithBackReference_ReturnsNegativeOffset)
    {
        BlobBuilder builder(kMemTempAlloc, 32768);
        BackRefRoot* root = AllocateZeroed<BackRefRoot>(builder);
        uint32_t* value = static_cast<uint32_t*>(builder.Allocate(sizeof(uint32_t), alignof(uint32_t)));
        *value = 19088743;
        BackRefRecord* record = AllocateZeroed<BackRefRecord>(builder);
        SetOffsetPtr(builder, record->negativeOffset, value);
        SetOffsetPtr(builder, root->backRef, record);

        uint8_t* blobBytes = CopyOut(builder);
        BackRefRoot* blob = reinterpret_cast<BackRefRoot*>(blobBytes);
        CHECK(blob->backRef->negativeOffset.GetOffset() < 0);
        CHECK_EQUAL(19088743u, *blob->backRef->negativeOffset.Get());
        free_alloc_internal(blobBytes, kMemTempAlloc);
    }
}

#pragma once
// Test support of the type-tree-driven reader's suites: a stored object built
// node by node with its bytes laid out by hand, read by a body run under the
// reader.

#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <functional>

namespace SafeBinaryReadTestSupport
{
    using namespace TypeTreeTestSupport;

    using StreamedBinaryTestSupport::kCorruptedMemoryStream;

    // A stored object: a tree built node by node in stored (depth-first)
    // order, its bytes laid out by hand, and a reading body run under the
    // reader with the root opened as the object's transfer opens it.
    class StoredObject
    {
    public:
        explicit StoredObject(const char* rootType, bool bigEndian = false, size_t leadingBytes = 0)
            : tree(kMemTypeTree)
            , bytes(bigEndian)
            , m_RootType(rootType)
            , m_LeadingBytes(leadingBytes)
        {
            root = SetRoot(tree, rootType, "Base", -1);
            for (size_t i = 0; i < leadingBytes; ++i)
                bytes.U8(0xEE);
        }

        TypeTreeIterator Add(const TypeTreeIterator& parent, const char* type, const char* name, int32_t byteSize, uint32_t metaFlags = 0,
            uint8_t typeFlags = 0)
        {
            return AddChild(tree, parent, type, name, byteSize, metaFlags, typeFlags);
        }

        // A "string" field: its inner array aligns the stream after it.
        void AddString(const TypeTreeIterator& parent, const char* name)
        {
            const TypeTreeIterator field = Add(parent, "string", name, -1, kAnyChildUsesAlignBytesFlag);
            AddArray(field, "char", 1, kAlignBytesFlag);
        }

        // An "Array" node with "size" and a "data" element of the given type.
        TypeTreeIterator AddArray(const TypeTreeIterator& parent, const char* elementType, int32_t elementSize, uint32_t metaFlags = 0)
        {
            const TypeTreeIterator array = Add(parent, "Array", "Array", -1, metaFlags, TypeTreeNode::kFlagIsArray);
            Add(array, "int", "size", 4);
            return Add(array, elementType, "data", elementSize);
        }

        void StoreString(const char* text)
        {
            const size_t length = strlen(text);
            bytes.U32(static_cast<uint32_t>(length)).Raw(text, length);
            while ((bytes.bytes.size() - m_LeadingBytes) % 4 != 0)
                bytes.U8(0);
        }

        void Read(const std::function<void(SafeBinaryRead&)>& body, TransferInstructionFlags flags = kNoTransferInstructionFlags)
        {
            dynamic_array<uint8_t> data(kMemTempAlloc);
            data.assign(bytes.bytes.data(), bytes.bytes.data() + bytes.bytes.size());
            MemoryCacheReader source(data);
            const int64_t size = static_cast<int64_t>(data.size() - m_LeadingBytes);
            CachedReader& cache = reader.Init(tree.Root(), static_cast<int64_t>(m_LeadingBytes), size, flags, kMemDefault);
            cache.InitRead(source, m_LeadingBytes, static_cast<size_t>(size));
            CHECK_EQUAL(SafeBinaryRead::kMatchesType, reader.BeginTransfer("Base", m_RootType, nullptr, true));
            body(reader);
            reader.EndTransfer();
            cache.End();
        }

        TypeTree tree;
        StoredBytes bytes;
        TypeTreeIterator root;
        SafeBinaryRead reader;

    private:
        const char* m_RootType;
        size_t m_LeadingBytes;
    };

    inline uint64_t BitsOf(double value)
    {
        uint64_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    inline uint32_t BitsOf(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

}

#pragma once
// Test support only: type trees built node by node, stored bytes laid out by
// hand field by field, and exact-size copies so that AddressSanitizer sees
// any read past the end.

#include "Runtime/Serialize/TypeTree.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace TypeTreeTestSupport
{
    inline void SetNode(TypeTree& tree, const TypeTreeIterator& node, const char* type, const char* name, int32_t byteSize, uint32_t metaFlags, uint8_t typeFlags)
    {
        tree.AssignTypeString(node, type);
        tree.AssignNameString(node, name);
        TypeTreeNode& stored = tree.GetNode(node);
        stored.m_ByteSize = byteSize;
        stored.m_MetaFlag = metaFlags;
        stored.m_TypeFlags = typeFlags;
    }

    inline TypeTreeIterator SetRoot(TypeTree& tree, const char* type, const char* name, int32_t byteSize, uint32_t metaFlags = 0, uint8_t typeFlags = 0)
    {
        SetNode(tree, tree.Root(), type, name, byteSize, metaFlags, typeFlags);
        return tree.Root();
    }

    inline TypeTreeIterator AddChild(TypeTree& tree, const TypeTreeIterator& parent, const char* type, const char* name, int32_t byteSize, uint32_t metaFlags = 0, uint8_t typeFlags = 0)
    {
        const TypeTreeIterator child = tree.AddChildNode(parent);
        SetNode(tree, child, type, name, byteSize, metaFlags, typeFlags);
        return child;
    }

    // "somecontainer" of type "mycontainer" holding "myint" and "myfloat".
    inline void BuildIntAndFloatContainer(TypeTree& tree)
    {
        const TypeTreeIterator root = SetRoot(tree, "mycontainer", "somecontainer", 8);
        AddChild(tree, root, "int", "myint", 4);
        AddChild(tree, root, "float", "myfloat", 4);
        for (size_t i = 0; i < 3; ++i)
            tree.GetData()->m_Nodes[i].m_Index = static_cast<int32_t>(i);
    }

    // Little- or big-endian fields appended one by one.
    class StoredBytes
    {
    public:
        explicit StoredBytes(bool bigEndian = false) : m_BigEndian(bigEndian) {}

        StoredBytes& U8(uint8_t value)
        {
            bytes.push_back(value);
            return *this;
        }
        StoredBytes& U16(uint16_t value) { return Word(value, 2, m_BigEndian); }
        StoredBytes& U32(uint32_t value) { return Word(value, 4, m_BigEndian); }
        // The 64-bit tail of a node record keeps its byte order in both forms.
        StoredBytes& Tail(uint64_t value) { return Word(value, 8, false); }
        StoredBytes& Text(const char* text)
        {
            bytes.insert(bytes.end(), text, text + strlen(text) + 1);
            return *this;
        }
        StoredBytes& Raw(const char* text, size_t count)
        {
            bytes.insert(bytes.end(), text, text + count);
            return *this;
        }

        // One node record: 24 bytes, or 32 with the tail.
        StoredBytes& Record(uint16_t version, uint8_t level, uint8_t typeFlags, uint32_t typeOffset, uint32_t nameOffset, int32_t byteSize,
            int32_t index, uint32_t metaFlags)
        {
            U16(version).U8(level).U8(typeFlags).U32(typeOffset).U32(nameOffset);
            return U32(static_cast<uint32_t>(byteSize)).U32(static_cast<uint32_t>(index)).U32(metaFlags);
        }

        std::vector<uint8_t> bytes;

    private:
        StoredBytes& Word(uint64_t value, int width, bool bigEndian)
        {
            for (int i = 0; i < width; ++i)
            {
                const int shift = 8 * (bigEndian ? width - 1 - i : i);
                bytes.push_back(static_cast<uint8_t>(value >> shift));
            }
            return *this;
        }

        bool m_BigEndian;
    };

    // Exactly the bytes, in a block of their own size from the system heap.
    class ExactCopy
    {
    public:
        explicit ExactCopy(const std::vector<uint8_t>& bytes)
            : m_Size(bytes.size())
            , m_Data(static_cast<uint8_t*>(malloc(bytes.empty() ? 1 : bytes.size())))
        {
            if (!bytes.empty())
                memcpy(m_Data, bytes.data(), bytes.size());
        }
        ~ExactCopy() { free(m_Data); }

        const uint8_t* Begin() const { return m_Data; }
        const uint8_t* End() const { return m_Data + m_Size; }

        ExactCopy(const ExactCopy&) = delete;
        ExactCopy& operator=(const ExactCopy&) = delete;

    private:
        size_t m_Size;
        uint8_t* m_Data;
    };
}

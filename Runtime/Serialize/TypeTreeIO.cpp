#include "Runtime/Serialize/TypeTreeIO.h"

#include "Runtime/Containers/CommonString.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TypeTree.h"

#include <string.h>

namespace
{
    const size_t kRecordSize = 32;
    const size_t kRecordSizeV17 = 24;

    template<typename T>
    T LoadValue(const uint8_t* at, bool swap)
    {
        T value;
        memcpy(&value, at, sizeof(T));
        if (swap)
            SwapEndianBytes(value);
        return value;
    }

    // The fields that change with the byte order; level, type flags and the
    // 64-bit tail keep their bytes.
    void SwapNode(TypeTreeNode& node)
    {
        SwapEndianBytes(node.m_Version);
        SwapEndianBytes(node.m_TypeStrOffset);
        SwapEndianBytes(node.m_NameStrOffset);
        SwapEndianBytes(node.m_ByteSize);
        SwapEndianBytes(node.m_Index);
        SwapEndianBytes(node.m_MetaFlag);
    }

    bool IsStringOffsetValid(uint32_t offset, size_t ownBufferSize)
    {
        if (offset & TypeTreeNode::kCommonStringBit)
            return (offset & ~TypeTreeNode::kCommonStringBit) < Ozmar::CommonString::kBufferSize;
        return offset < ownBufferSize;
    }

    uint32_t CommonOffsetOf(const char* literal)
    {
        return static_cast<uint32_t>(literal - Ozmar::CommonString::BufferBegin) | TypeTreeNode::kCommonStringBit;
    }

    // One node of the recursive form and, recursively, its children.
    class RecursiveFormReader
    {
    public:
        RecursiveFormReader(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap)
            : m_Tree(tree), m_Cursor(cursor), m_End(end), m_Version(version), m_Swap(swap)
        {
        }

        bool ReadNode(size_t index, int depth)
        {
            const TypeTreeIterator iterator(&m_Tree, m_Tree.GetData(), index);
            const char* text;
            if (!ReadText(text))
                return false;
            m_Tree.AssignTypeString(iterator, text);
            TypeTreeIO::DeprecatedConvertOzmar43BetaIntegerTypeNames(m_Tree, iterator);
            if (!ReadText(text))
                return false;
            m_Tree.AssignNameString(iterator, text);

            int32_t byteSize = 0;
            int32_t nodeIndex = -1;
            uint32_t isArray = 0;
            uint32_t version = 0;
            uint32_t metaFlags = 0;
            uint32_t childCount = 0;
            if (!ReadWord(byteSize))
                return false;
            if (m_Version == 2 && !Skip(4))
                return false;
            if (m_Version != 3 && !ReadWord(nodeIndex))
                return false;
            if (!ReadWord(isArray) || !ReadWord(version))
                return false;
            if (m_Version != 3 && !ReadWord(metaFlags))
                return false;
            if (!ReadWord(childCount))
                return false;

            TypeTreeNode& node = m_Tree.GetNode(iterator);
            node.m_ByteSize = byteSize;
            node.m_Index = nodeIndex;
            node.m_TypeFlags = isArray != 0 ? TypeTreeNode::kFlagIsArray : 0;
            node.m_Version = static_cast<int16_t>(version);
            node.m_MetaFlag = metaFlags;

            if (depth > TypeTreeIO::kMaxDepth || childCount > TypeTreeIO::kMaxChildCount)
            {
                DebugStringToFile("Fatal error while reading file. Header is invalid!", __FILE__, __LINE__, -1, kError);
                return false;
            }
            for (uint32_t i = 0; i < childCount; ++i)
            {
                const TypeTreeIterator child = m_Tree.AddChildNode(iterator);
                if (!ReadNode(child.GetNodeIndex(), depth + 1))
                    return false;
            }
            return true;
        }

    private:
        // A name must end with its 0 byte before the end of the data.
        bool ReadText(const char*& text)
        {
            const void* terminator = memchr(m_Cursor, 0, static_cast<size_t>(m_End - m_Cursor));
            if (terminator == nullptr)
                return false;
            text = reinterpret_cast<const char*>(m_Cursor);
            m_Cursor = static_cast<const uint8_t*>(terminator) + 1;
            return true;
        }

        template<typename T>
        bool ReadWord(T& value)
        {
            if (static_cast<size_t>(m_End - m_Cursor) < sizeof(T))
                return false;
            value = LoadValue<T>(m_Cursor, m_Swap);
            m_Cursor += sizeof(T);
            return true;
        }

        bool Skip(size_t count)
        {
            if (static_cast<size_t>(m_End - m_Cursor) < count)
                return false;
            m_Cursor += count;
            return true;
        }

        TypeTree& m_Tree;
        const uint8_t*& m_Cursor;
        const uint8_t* m_End;
        SerializedFileFormatVersion m_Version;
        bool m_Swap;
    };
}

bool TypeTreeShareableData::BlobRead(const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap)
{
    if (version < 18)
        return BlobReadV17AndPrior(cursor, end, swap);
    return BlobReadRecords(cursor, end, kRecordSize, swap);
}

bool TypeTreeShareableData::BlobReadV17AndPrior(const uint8_t*& cursor, const uint8_t* end, bool swap)
{
    return BlobReadRecords(cursor, end, kRecordSizeV17, swap);
}

bool TypeTreeShareableData::BlobReadRecords(const uint8_t*& cursor, const uint8_t* end, size_t recordSize, bool swap)
{
    if (cursor > end || static_cast<size_t>(end - cursor) < sizeof(uint32_t))
        return false;
    const uint32_t nodeCount = LoadValue<uint32_t>(cursor, swap);
    if (nodeCount == 0)
    {
        cursor += sizeof(uint32_t);
        return true;
    }
    if (static_cast<size_t>(end - cursor) < 2 * sizeof(uint32_t))
        return false;
    const uint32_t stringSize = LoadValue<uint32_t>(cursor + sizeof(uint32_t), swap);
    cursor += 2 * sizeof(uint32_t);

    // In 64 bits: a 32-bit product wraps for counts from 0x08000000 on.
    const uint64_t needed = static_cast<uint64_t>(nodeCount) * recordSize + stringSize;
    if (needed > static_cast<uint64_t>(end - cursor))
        return false;

    m_Nodes.resize_uninitialized(nodeCount);
    const uint8_t* record = cursor;
    for (uint32_t i = 0; i < nodeCount; ++i, record += recordSize)
    {
        TypeTreeNode& node = m_Nodes[i];
        memcpy(&node, record, recordSize);
        if (recordSize == kRecordSizeV17)
        {
            node.m_RefTypeHash = 0;
            node.m_TypeFlags = node.m_TypeFlags != 0 ? TypeTreeNode::kFlagIsArray : 0;
        }
        if (swap)
            SwapNode(node);
    }
    m_StringBuffer.assign(reinterpret_cast<const char*>(record), reinterpret_cast<const char*>(record) + stringSize);
    cursor += needed;

    if (!TypeTreeIO::IsWellFormed(*this))
    {
        Reset();
        return false;
    }
    return true;
}

void TypeTreeShareableData::BlobWrite(dynamic_array<uint8_t>& out, bool swap) const
{
    const uint32_t nodeCount = static_cast<uint32_t>(m_Nodes.size());
    const uint32_t stringSize = static_cast<uint32_t>(m_StringBuffer.size());
    const size_t start = out.size();
    out.resize_uninitialized(start + 2 * sizeof(uint32_t) + nodeCount * kRecordSize + stringSize, kResizePolicyDoubling);
    uint8_t* at = out.data() + start;

    uint32_t counts[2] = { nodeCount, stringSize };
    if (swap)
    {
        SwapEndianBytes(counts[0]);
        SwapEndianBytes(counts[1]);
    }
    memcpy(at, counts, sizeof(counts));
    at += sizeof(counts);
    for (uint32_t i = 0; i < nodeCount; ++i, at += kRecordSize)
    {
        TypeTreeNode node = m_Nodes[i];
        if (swap)
            SwapNode(node);
        memcpy(at, &node, kRecordSize);
    }
    if (stringSize != 0)
        memcpy(at, m_StringBuffer.data(), stringSize);
}

namespace TypeTreeIO
{
    bool UsesBlobForm(SerializedFileFormatVersion version)
    {
        return version == 10 || version >= 12;
    }

    bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap)
    {
        if (cursor == nullptr || end == nullptr || cursor > end)
            return false;
        if (UsesBlobForm(version))
            return tree.BlobRead(cursor, end, version, swap);

        TypeTreeShareableData& data = *tree.GetData();
        data.Reset();
        RecursiveFormReader reader(tree, cursor, end, version, swap);
        if (reader.ReadNode(0, 1) && IsWellFormed(data))
            return true;
        data.Reset();
        return false;
    }

    void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& out, bool swap)
    {
        tree.BlobWrite(out, swap);
    }

    void DeprecatedConvertOzmar43BetaIntegerTypeNames(TypeTree& tree, const TypeTreeIterator& iterator)
    {
        TypeTreeNode& node = tree.GetNode(iterator);
        if (node.m_TypeStrOffset == CommonOffsetOf(Ozmar::CommonString::gLiteral_SInt32))
            node.m_TypeStrOffset = CommonOffsetOf(Ozmar::CommonString::gLiteral_int);
        else if (node.m_TypeStrOffset == CommonOffsetOf(Ozmar::CommonString::gLiteral_UInt32))
            node.m_TypeStrOffset = CommonOffsetOf(Ozmar::CommonString::gLiteral_unsigned_int);
    }

    bool IsWellFormed(const TypeTreeShareableData& data)
    {
        const dynamic_array<TypeTreeNode>& nodes = data.m_Nodes;
        const size_t stringSize = data.m_StringBuffer.size();
        if (nodes.empty())
            return false;
        if (stringSize != 0 && data.m_StringBuffer[stringSize - 1] != '\0')
            return false;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            const TypeTreeNode& node = nodes[i];
            if (!IsStringOffsetValid(node.m_TypeStrOffset, stringSize) || !IsStringOffsetValid(node.m_NameStrOffset, stringSize))
                return false;
            if (i == 0 ? node.m_Level != 0 : (node.m_Level < 1 || node.m_Level > nodes[i - 1].m_Level + 1))
                return false;
        }
        // Strings and levels are sound from here on, so iterators may walk.
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            if (!nodes[i].IsArray())
                continue;
            const TypeTreeIterator size = TypeTreeIterator(nullptr, &data, i).Children();
            if (size.IsNull() || TypeTreeString(size.Name()) != Ozmar::CommonString::gLiteral_size || size.Next().IsNull())
                return false;
        }
        return true;
    }
}

#pragma once
// The serialized layout of one type as a flat node array in depth-first
// pre-order; the structure is carried by each node's level alone. Names are
// offsets into the common string buffer (top bit set) or into the tree's own
// string buffer. The content lives in a TypeTreeShareableData, either the
// tree's private one or a reference-counted one shared with other trees and
// the type-tree cache. Shared data is read-only while more than one holder
// has it; only the counts change, atomically.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/SerializedFileFormatVersion.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

// Same layout as the stored 32-byte node record.
struct TypeTreeNode
{
    enum TypeFlags : uint8_t
    {
        kFlagIsArray = 0x01, // children "size" and the element
        kFlagIsManagedReference = 0x02,
        kFlagIsManagedReferenceRegistry = 0x04,
        kFlagIsArrayOfRefs = 0x08,
    };

    // Bit 31 of a string offset: the rest is an offset into the common strings.
    static constexpr uint32_t kCommonStringBit = 0x80000000u;

    TypeTreeNode();
    explicit TypeTreeNode(int level);

    bool IsArray() const { return (m_TypeFlags & kFlagIsArray) != 0; }

    int16_t m_Version;
    uint8_t m_Level;
    uint8_t m_TypeFlags;
    uint32_t m_TypeStrOffset;
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize; // -1: varies
    int32_t m_Index; // generation order; -1 none
    uint32_t m_MetaFlag; // TransferMetaFlags
    uint64_t m_RefTypeHash; // copied as stored; 0 in generated trees
};
static_assert(sizeof(TypeTreeNode) == 32, "TypeTreeNode is the stored record");

class TypeTreeShareableData
{
public:
    static constexpr uint32_t kNoByteOffset = 0xFFFFFFFFu;
    // Bit 31 of a byte offset: the field lies in the managed instance.
    static constexpr uint32_t kManagedByteOffsetBit = 0x80000000u;

    explicit TypeTreeShareableData(const MemLabelId& label);

    // Copies nodes, strings and byte offsets; count and label stay.
    TypeTreeShareableData& operator=(const TypeTreeShareableData& other);
    TypeTreeShareableData(const TypeTreeShareableData&) = delete;

    void SetByteOffset(size_t index, uint32_t value);

    // A new shared block on the heap, count 1.
    static TypeTreeShareableData* Create(const MemLabelId& label);
    void Retain();
    // The release that brings the count to 0 destroys and frees the block
    // (only for blocks made by Create).
    void Release();
    bool IsShared() const { return m_RefCount.load() > 1; }
    int GetRefCount() const { return m_RefCount.load(); }

    // Back to one default root and no strings or offsets.
    void Reset();

    // The stored blob form; see TypeTreeIO for the entry points.
    bool BlobRead(const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap);
    bool BlobReadV17AndPrior(const uint8_t*& cursor, const uint8_t* end, bool swap);
    void BlobWrite(dynamic_array<uint8_t>& out, bool swap) const;

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<uint32_t> m_ByteOffsets;
    TransferInstructionFlags m_FlagsAtGeneration;
    std::atomic<int> m_RefCount;
    MemLabelId m_MemLabel;

private:
    bool BlobReadRecords(const uint8_t*& cursor, const uint8_t* end, size_t recordSize, bool swap);
};

class TypeTree;

// Text of a node; equality as the streamed-compatibility check needs it.
// Pointers into the common strings compare by address.
struct TypeTreeString
{
    explicit TypeTreeString(const char* text) : m_Text(text) {}

    bool operator==(const TypeTreeString& other) const;
    bool operator!=(const TypeTreeString& other) const { return !(*this == other); }
    bool operator==(const char* text) const { return *this == TypeTreeString(text); }
    bool operator!=(const char* text) const { return !(*this == text); }

    const char* m_Text;
};

enum DebugPrintInstructions : uint32_t
{
    kDebugPrintMetaFlags = 0x01,
    kDebugPrintTypeFlags = 0x02,
    kDebugPrintByteSize = 0x04,
    kDebugPrintNodeIndex = 0x08,
    kDebugPrintType = 0x10,
    kDebugPrintName = 0x20,
    kDebugPrintByteOffset = 0x40,
    kDebugPrintAll = 0x7F,
};

class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_TypeTree(nullptr), m_TreeData(nullptr), m_NodeIndex(0) {}
    TypeTreeIterator(const TypeTree* tree, const TypeTreeShareableData* data, size_t index)
        : m_TypeTree(tree), m_TreeData(data), m_NodeIndex(index)
    {
    }

    bool IsNull() const { return m_TreeData == nullptr; }
    bool operator==(const TypeTreeIterator& other) const
    {
        return m_TypeTree == other.m_TypeTree && m_TreeData == other.m_TreeData && m_NodeIndex == other.m_NodeIndex;
    }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

    const TypeTreeNode* GetNode() const { return &m_TreeData->m_Nodes[m_NodeIndex]; }
    const char* Type() const { return StringAt(GetNode()->m_TypeStrOffset); }
    const char* Name() const { return StringAt(GetNode()->m_NameStrOffset); }

    TypeTreeIterator Children() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    TypeTreeIterator Last() const;
    TypeTreeIterator FindChild(core::basic_string_ref<char> name) const;
    uint32_t ByteOffset() const;
    void DebugPrint(core::string& out, int indent, DebugPrintInstructions instructions) const;

    const TypeTree* GetTypeTree() const { return m_TypeTree; }
    const TypeTreeShareableData* GetData() const { return m_TreeData; }
    size_t GetNodeIndex() const { return m_NodeIndex; }

private:
    const char* StringAt(uint32_t offset) const;
    TypeTreeIterator At(size_t index) const { return TypeTreeIterator(m_TypeTree, m_TreeData, index); }

    const TypeTree* m_TypeTree;
    const TypeTreeShareableData* m_TreeData;
    size_t m_NodeIndex;
};

class TypeTree
{
public:
    explicit TypeTree(const MemLabelId& label = kMemTypeTree, bool shareable = false);
    // Uses the given data and takes one reference on it.
    TypeTree(TypeTreeShareableData* sharedData, const MemLabelId& label);
    TypeTree(const TypeTree& other);
    ~TypeTree();

    // Private data is copied, shared data is shared.
    TypeTree& operator=(const TypeTree& other);

    TypeTreeIterator Root() const { return TypeTreeIterator(this, m_Data, 0); }
    TypeTreeShareableData* GetData() const { return m_Data; }
    bool UsesPrivateData() const { return m_Data == &m_PrivateData; }
    bool IsEmpty() const { return m_Data == nullptr || m_Data->m_Nodes.empty(); }

    // Gives back the reference on shared data; nothing for private data.
    void ReleaseSharedData();

    void AssignTypeString(const TypeTreeIterator& iterator, const char* text);
    void AssignNameString(const TypeTreeIterator& iterator, const char* text);
    void AssignByteOffset(const TypeTreeIterator& iterator, uint32_t offset);

    // Appends a new node one level below the parent; only valid while the
    // parent's subtree is the last one in the array (depth-first building).
    TypeTreeIterator AddChildNode(const TypeTreeIterator& parent);
    TypeTreeNode& GetNode(const TypeTreeIterator& iterator) { return m_Data->m_Nodes[iterator.GetNodeIndex()]; }

    bool BlobRead(const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap);
    void BlobWrite(dynamic_array<uint8_t>& out, bool swap) const;

private:
    uint32_t CreateString(const char* text);

    TypeTreeShareableData* m_Data;
    TypeTreeShareableData m_PrivateData;
};

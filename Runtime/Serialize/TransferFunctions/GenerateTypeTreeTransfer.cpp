#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"

#include "Runtime/BaseClasses/PPtr.h"

namespace
{
    const uint32_t kArrayTypeFlag = TypeTreeNode::kFlagIsArray;
    // A debug-only field, and the pass that leaves such fields unnumbered.
    const uint32_t kDebugPropertyMetaFlag = 0x1000;
    const uint32_t kIgnoreDebugPropertiesTransferFlag = 0x20;
}

GenerateTypeTreeTransfer::GenerateTypeTreeTransfer(TypeTree& tree, TransferInstructionFlags flags, void* object, int objectSize)
    : m_Tree(tree)
    , m_ObjectStart(static_cast<const char*>(object))
    , m_ObjectSize(objectSize)
    , m_ScriptingObjectStart(nullptr)
    , m_ScriptingObjectSize(0)
    , m_Index(0)
{
    m_Flags = flags;
    m_Tree.GetData()->m_FlagsAtGeneration = flags;
}

void GenerateTypeTreeTransfer::SetScriptingObject(ScriptingObject* object, int size)
{
    m_ScriptingObjectStart = reinterpret_cast<const char*>(object);
    m_ScriptingObjectSize = size;
}

void GenerateTypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, char* data, TransferMetaFlags metaFlags)
{
    TypeTreeIterator node;
    uint32_t nodeMetaFlags = metaFlags;
    if (m_ActiveNode.IsNull())
        node = m_Tree.Root();
    else
    {
        // Meta flags are inherited downwards; the any-child-aligns mark never.
        nodeMetaFlags = (metaFlags | m_ActiveNode.GetNode()->m_MetaFlag) & ~static_cast<uint32_t>(kAnyChildUsesAlignBytesFlag);
        node = m_Tree.AddChildNode(m_ActiveNode);
    }

    m_Tree.AssignTypeString(node, typeName);
    m_Tree.AssignNameString(node, name);
    TypeTreeNode& stored = m_Tree.GetNode(node);
    stored.m_MetaFlag = nodeMetaFlags;
    stored.m_ByteSize = 0;

    if ((nodeMetaFlags & kDebugPropertyMetaFlag) != 0 && (m_Flags & kIgnoreDebugPropertiesTransferFlag) != 0)
        stored.m_Index = -1;
    else
        stored.m_Index = m_Index++;

    if (data != nullptr)
        AssignByteOffset(node, data);

    m_ActiveNode = node;
}

void GenerateTypeTreeTransfer::AssignByteOffset(const TypeTreeIterator& node, const char* data)
{
    // Distances as 32-bit signed values; anything outside both ranges (a
    // temporary, a default element) gets no offset.
    if (m_ObjectStart != nullptr)
    {
        const int32_t offset = static_cast<int32_t>(data - m_ObjectStart);
        if (offset >= 0 && offset < m_ObjectSize)
        {
            m_Tree.AssignByteOffset(node, static_cast<uint32_t>(offset));
            return;
        }
    }
    if (m_ScriptingObjectStart != nullptr)
    {
        const int32_t offset = static_cast<int32_t>(data - m_ScriptingObjectStart);
        if (offset >= 0 && offset < m_ScriptingObjectSize)
            m_Tree.AssignByteOffset(node, static_cast<uint32_t>(offset) | TypeTreeShareableData::kManagedByteOffsetBit);
    }
}

void GenerateTypeTreeTransfer::EndTransfer()
{
    const TypeTreeIterator closed = m_ActiveNode;
    m_ActiveNode = closed.Father();
    if (m_ActiveNode.IsNull())
        return;

    TypeTreeNode& father = m_Tree.GetNode(m_ActiveNode);
    const TypeTreeNode& child = *closed.GetNode();
    if (father.m_ByteSize != -1 && child.m_ByteSize != -1)
        father.m_ByteSize += child.m_ByteSize;
    else
        father.m_ByteSize = -1;
    if ((child.m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0)
        father.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void GenerateTypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& size, TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Tree.GetNode(m_ActiveNode).m_TypeFlags |= kArrayTypeFlag;
    BeginTransfer("size", "int", reinterpret_cast<char*>(&size), kNoTransferFlags);
    m_Tree.GetNode(m_ActiveNode).m_ByteSize = 4;
    EndTransfer();
}

void GenerateTypeTreeTransfer::EndArrayTransfer()
{
    m_Tree.GetNode(m_ActiveNode).m_ByteSize = -1;
    EndTransfer();
}

void GenerateTypeTreeTransfer::SetVersion(int version)
{
    m_Tree.GetNode(m_ActiveNode).m_Version = static_cast<int16_t>(version);
}

void GenerateTypeTreeTransfer::AddMetaFlag(uint32_t metaFlags)
{
    if (!m_ActiveNode.IsNull())
        m_Tree.GetNode(m_ActiveNode).m_MetaFlag |= metaFlags;
}

void GenerateTypeTreeTransfer::AddTypeFlag(uint8_t typeFlags)
{
    if (!m_ActiveNode.IsNull())
        m_Tree.GetNode(m_ActiveNode).m_TypeFlags |= typeFlags;
}

void GenerateTypeTreeTransfer::Align()
{
    if (m_ActiveNode.IsNull())
        return;
    const TypeTreeIterator lastChild = m_ActiveNode.Children().IsNull() ? TypeTreeIterator() : m_ActiveNode.Children().Last();
    if (lastChild.IsNull())
        return;
    m_Tree.GetNode(lastChild).m_MetaFlag |= kAlignBytesFlag;
    m_Tree.GetNode(m_ActiveNode).m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void GenerateTypeTreeTransfer::TransferSTLStyleArray(core::string&, TransferMetaFlags metaFlags)
{
    char element = 0;
    int32_t size = 0;
    BeginArrayTransfer("Array", "Array", size, static_cast<TransferMetaFlags>(metaFlags | kHideInEditorMask));
    Transfer(element, "data");
    EndArrayTransfer();
}

void GenerateTypeTreeTransfer::TransferTypeless(unsigned*, const char* name, TransferMetaFlags metaFlags)
{
    int32_t size = 0;
    BeginArrayTransfer(name, "TypelessData", size, metaFlags);
    BeginTransfer("data", "UInt8", nullptr, metaFlags);
    m_Tree.GetNode(m_ActiveNode).m_ByteSize = 1;
    EndTransfer();
    EndArrayTransfer();
    Align();
}

void GenerateTypeTreeTransfer::TransferTypelessData(unsigned, void*, int)
{
}

void GenerateTypeTreeTransfer::TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& info, void*, uint32_t, uint32_t,
    const Ozmar::Type*)
{
    BeginTransfer(name, "StreamingInfo", reinterpret_cast<char*>(&info), kNoTransferFlags);
    info.Transfer(*this);
    EndTransfer();
}

// An object reference's two members, as its streamed forms store them.
void TransferPPtr(int&, GenerateTypeTreeTransfer& transfer)
{
    const TransferMetaFlags kReferenceMemberFlags = static_cast<TransferMetaFlags>(0x800001);
    int32_t fileID = 0;
    int64_t pathID = 0;
    transfer.Transfer(fileID, "m_FileID", kReferenceMemberFlags);
    transfer.Transfer(pathID, "m_PathID", kReferenceMemberFlags);
}

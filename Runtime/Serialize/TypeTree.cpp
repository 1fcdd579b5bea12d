#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/CommonString.h"
#include "Runtime/Core/Format/NumberConversion.h"

#include <string.h>

TypeTreeNode::TypeTreeNode()
    : TypeTreeNode(0)
{
}

TypeTreeNode::TypeTreeNode(int level)
    : m_Version(1)
    , m_Level(static_cast<uint8_t>(level))
    , m_TypeFlags(0)
    , m_TypeStrOffset(0)
    , m_NameStrOffset(0)
    , m_ByteSize(-1)
    , m_Index(-1)
    , m_MetaFlag(0)
    , m_RefTypeHash(0)
{
}

TypeTreeShareableData::TypeTreeShareableData(const MemLabelId& label)
    : m_Nodes(label)
    , m_StringBuffer(label)
    , m_ByteOffsets(label)
    , m_FlagsAtGeneration(kNoTransferInstructionFlags)
    , m_RefCount(1)
    , m_MemLabel(label)
{
    m_Nodes.emplace_back(0);
}

TypeTreeShareableData& TypeTreeShareableData::operator=(const TypeTreeShareableData& other)
{
    if (this != &other)
    {
        m_StringBuffer.assign(other.m_StringBuffer.begin(), other.m_StringBuffer.end());
        m_ByteOffsets.assign(other.m_ByteOffsets.begin(), other.m_ByteOffsets.end());
        m_Nodes.assign(other.m_Nodes.begin(), other.m_Nodes.end());
        m_FlagsAtGeneration = other.m_FlagsAtGeneration;
    }
    return *this;
}

void TypeTreeShareableData::SetByteOffset(size_t index, uint32_t value)
{
    if (index >= m_ByteOffsets.size())
        m_ByteOffsets.resize_initialized(index + 1, kNoByteOffset);
    m_ByteOffsets[index] = value;
}

TypeTreeShareableData* TypeTreeShareableData::Create(const MemLabelId& label)
{
    return OZMAR_NEW(TypeTreeShareableData, label)(label);
}

void TypeTreeShareableData::Retain()
{
    m_RefCount.fetch_add(1);
}

void TypeTreeShareableData::Release()
{
    if (m_RefCount.fetch_sub(1) == 1)
    {
        const MemLabelId label = m_MemLabel;
        TypeTreeShareableData* self = this;
        OZMAR_DELETE(self, label);
    }
}

void TypeTreeShareableData::Reset()
{
    m_Nodes.clear_dealloc();
    m_Nodes.emplace_back(0);
    m_StringBuffer.clear_dealloc();
    m_ByteOffsets.clear_dealloc();
}

bool TypeTreeString::operator==(const TypeTreeString& other) const
{
    if (m_Text == other.m_Text)
        return true;
    if (m_Text == nullptr || other.m_Text == nullptr)
        return false;
    if (Ozmar::CommonString::IsInBuffer(m_Text) && Ozmar::CommonString::IsInBuffer(other.m_Text))
        return false;
    return strcmp(m_Text, other.m_Text) == 0;
}

const char* TypeTreeIterator::StringAt(uint32_t offset) const
{
    if (offset & TypeTreeNode::kCommonStringBit)
        return Ozmar::CommonString::BufferBegin + (offset & ~TypeTreeNode::kCommonStringBit);
    const char* buffer = m_TreeData->m_StringBuffer.data();
    return buffer == nullptr ? nullptr : buffer + offset;
}

TypeTreeIterator TypeTreeIterator::Children() const
{
    const size_t next = m_NodeIndex + 1;
    const dynamic_array<TypeTreeNode>& nodes = m_TreeData->m_Nodes;
    if (next < nodes.size() && nodes[next].m_Level == nodes[m_NodeIndex].m_Level + 1)
        return At(next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_TreeData->m_Nodes;
    const int level = nodes[m_NodeIndex].m_Level;
    for (size_t i = m_NodeIndex + 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level == level)
            return At(i);
        if (nodes[i].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_TreeData->m_Nodes;
    const int level = nodes[m_NodeIndex].m_Level;
    for (size_t i = m_NodeIndex; i-- > 0;)
    {
        if (nodes[i].m_Level + 1 == level)
            return At(i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); !next.IsNull(); next = next.Next())
        last = next;
    return last;
}

TypeTreeIterator TypeTreeIterator::FindChild(core::basic_string_ref<char> name) const
{
    for (TypeTreeIterator child = Children(); !child.IsNull(); child = child.Next())
    {
        const char* childName = child.Name();
        if (childName != nullptr && strncmp(childName, name.data(), name.size()) == 0 && childName[name.size()] == '\0')
            return child;
    }
    return TypeTreeIterator();
}

uint32_t TypeTreeIterator::ByteOffset() const
{
    const dynamic_array<uint32_t>& offsets = m_TreeData->m_ByteOffsets;
    return m_NodeIndex < offsets.size() ? offsets[m_NodeIndex] : TypeTreeShareableData::kNoByteOffset;
}

void TypeTreeIterator::DebugPrint(core::string& out, int indent, DebugPrintInstructions instructions) const
{
    const TypeTreeNode& node = *GetNode();
    for (int i = 0; i < indent; ++i)
        out += '\t';
    if (instructions & kDebugPrintName)
        out += Name() != nullptr ? Name() : "";
    if (instructions & kDebugPrintType)
    {
        out += " Type:";
        out += Type() != nullptr ? Type() : "";
    }
    if (instructions & kDebugPrintByteSize)
    {
        out += " ByteSize:";
        out += IntToString(node.m_ByteSize);
    }
    if (instructions & kDebugPrintMetaFlags)
    {
        out += " MetaFlag:";
        out += UnsignedIntToString(node.m_MetaFlag);
    }
    if ((instructions & kDebugPrintByteOffset) && ByteOffset() != TypeTreeShareableData::kNoByteOffset)
    {
        out += " Offset:";
        out += UnsignedIntToString(ByteOffset() & ~TypeTreeShareableData::kManagedByteOffsetBit);
    }
    if (instructions & kDebugPrintTypeFlags)
    {
        static const char* const kFlagWords[] = { " IsArray", " IsRef", " IsRegistry", " IsArrayOfRefs" };
        for (int bit = 0; bit < 4; ++bit)
        {
            if (node.m_TypeFlags & (1 << bit))
                out += kFlagWords[bit];
        }
    }
    if (instructions & kDebugPrintNodeIndex)
    {
        out += " (node index: ";
        out += UnsignedIntToString(static_cast<unsigned int>(m_NodeIndex));
        out += ")";
    }
    out += "\n";
    for (TypeTreeIterator child = Children(); !child.IsNull(); child = child.Next())
        child.DebugPrint(out, indent + 1, instructions);
}

TypeTree::TypeTree(const MemLabelId& label, bool shareable)
    : m_Data(&m_PrivateData)
    , m_PrivateData(label)
{
    if (shareable)
        m_Data = TypeTreeShareableData::Create(label);
}

TypeTree::TypeTree(TypeTreeShareableData* sharedData, const MemLabelId& label)
    : m_Data(sharedData)
    , m_PrivateData(label)
{
    sharedData->Retain();
}

TypeTree::TypeTree(const TypeTree& other)
    : m_Data(&m_PrivateData)
    , m_PrivateData(other.m_PrivateData.m_MemLabel)
{
    *this = other;
}

TypeTree::~TypeTree()
{
    ReleaseSharedData();
}

void TypeTree::ReleaseSharedData()
{
    if (m_Data == &m_PrivateData)
        return;
    if (m_Data != nullptr)
        m_Data->Release();
    m_Data = nullptr;
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    ReleaseSharedData();
    if (other.m_Data == &other.m_PrivateData)
    {
        m_PrivateData = other.m_PrivateData;
        m_Data = &m_PrivateData;
    }
    else
    {
        m_Data = other.m_Data;
        if (m_Data != nullptr)
            m_Data->Retain();
    }
    return *this;
}

uint32_t TypeTree::CreateString(const char* text)
{
    if (const char* common = GetCommonStringTable().FindCommonString(text))
        return static_cast<uint32_t>(common - Ozmar::CommonString::BufferBegin) | TypeTreeNode::kCommonStringBit;

    dynamic_array<char>& buffer = m_Data->m_StringBuffer;
    const size_t length = strlen(text);
    for (size_t at = 0; at < buffer.size();)
    {
        const char* stored = buffer.data() + at;
        const size_t storedLength = strlen(stored);
        if (storedLength == length && memcmp(stored, text, length) == 0)
            return static_cast<uint32_t>(at);
        at += storedLength + 1;
    }
    const size_t offset = buffer.size();
    buffer.append(text, text + length + 1);
    return static_cast<uint32_t>(offset);
}

void TypeTree::AssignTypeString(const TypeTreeIterator& iterator, const char* text)
{
    const uint32_t offset = CreateString(text);
    GetNode(iterator).m_TypeStrOffset = offset;
}

void TypeTree::AssignNameString(const TypeTreeIterator& iterator, const char* text)
{
    const uint32_t offset = CreateString(text);
    GetNode(iterator).m_NameStrOffset = offset;
}

void TypeTree::AssignByteOffset(const TypeTreeIterator& iterator, uint32_t offset)
{
    m_Data->SetByteOffset(iterator.GetNodeIndex(), offset);
}

TypeTreeIterator TypeTree::AddChildNode(const TypeTreeIterator& parent)
{
    const int level = m_Data->m_Nodes[parent.GetNodeIndex()].m_Level + 1;
    m_Data->m_Nodes.emplace_back(level);
    return TypeTreeIterator(this, m_Data, m_Data->m_Nodes.size() - 1);
}

bool TypeTree::BlobRead(const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap)
{
    return m_Data->BlobRead(cursor, end, version, swap);
}

void TypeTree::BlobWrite(dynamic_array<uint8_t>& out, bool swap) const
{
    m_Data->BlobWrite(out, swap);
}

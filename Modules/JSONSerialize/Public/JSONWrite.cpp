#include "Modules/JSONSerialize/Public/JSONWrite.h"

#include "Modules/JSONSerialize/JSONPrettyWriter.h"
#include "Modules/JSONSerialize/Public/TempBufferWriter.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Utilities/DateTime.h"

#include <new>
#include <stdio.h>
#include <string.h>

namespace
{
    // Room of the parse stack, which a writer never uses.
    const size_t kWriterParseStackCapacity = 1024;
    // The flags every member of an object reference carries.
    const TransferMetaFlags kWrittenPPtrMemberMetaFlags = static_cast<TransferMetaFlags>(0x800001);

    Ozmar::rapidjson::SizeType TextLength(const char* text)
    {
        return static_cast<Ozmar::rapidjson::SizeType>(strlen(text));
    }
}

JSONWrite::JSONWrite(TransferInstructionFlags flags)
    : m_Document(Ozmar::rapidjson::kObjectType, &m_Allocator, kWriterParseStackCapacity, &m_Allocator)
{
    m_Flags = flags;
    m_CurrentNode = &m_Document;
}

JSONWrite::~JSONWrite()
{
    // Groups left open are not part of the document.
    for (MetaParent& group : m_GroupStack)
    {
        group.node->~JSONValue();
        JSONAllocator::Free(group.node);
    }
}

void JSONWrite::AppendToNode(JSONValue& parent, const char* name, JSONValue& value)
{
    if (parent.IsObject())
    {
        JSONValue memberName(name, TextLength(name), m_Allocator);
        parent.AddMember(memberName, value, m_Allocator);
    }
    else if (parent.IsArray())
    {
        parent.PushBack(value, m_Allocator);
    }
    else
    {
        DebugStringToFile("Unexpected node type.", __FILE__, __LINE__, -1, kError);
    }
}

void JSONWrite::TransferStringToCurrentNode(const char* text)
{
    m_CurrentNode->SetString(text, TextLength(text), m_Allocator);
}

void JSONWrite::SetVersion(int version)
{
    char text[256];
    snprintf(text, sizeof(text), "%d", version);
    JSONValue value(text, TextLength(text), m_Allocator);
    AppendToNode(*m_CurrentNode, "serializedVersion", value);
}

void JSONWrite::BeginMetaGroup(const char* name)
{
    MetaParent& group = m_GroupStack.emplace_back();
    group.node = new (m_Allocator.Malloc(sizeof(JSONValue))) JSONValue(Ozmar::rapidjson::kObjectType);
    if (name != nullptr)
        group.name.assign(name);
    m_CurrentNode = group.node;
}

void JSONWrite::EndMetaGroup()
{
    MetaParent& group = m_GroupStack.back();
    JSONValue* parent = m_GroupStack.size() > 1 ? m_GroupStack[m_GroupStack.size() - 2].node : &m_Document;
    AppendToNode(*parent, group.name.c_str(), *group.node);
    m_CurrentNode = parent;
    group.node->~JSONValue();
    JSONAllocator::Free(group.node);
    m_GroupStack.erase(m_GroupStack.end() - 1);
}

void JSONWrite::StartSequence(int count)
{
    m_CurrentNode->SetArray();
    if (count > 0)
        m_CurrentNode->Reserve(static_cast<Ozmar::rapidjson::SizeType>(count), m_Allocator);
}

void JSONWrite::Unwrap(const char* name)
{
    JSONValue& root = m_Document;
    if (!root.IsObject() || root.ObjectEmpty())
        return;
    JSONValue::MemberIterator chosen = root.MemberBegin();
    if (name != nullptr)
    {
        const Ozmar::rapidjson::SizeType length = TextLength(name);
        for (; chosen != root.MemberEnd(); ++chosen)
        {
            if (chosen->name.GetStringLength() == length && memcmp(chosen->name.GetString(), name, length) == 0)
                break;
        }
        if (chosen == root.MemberEnd())
            return;
    }
    // Assignment moves: the member is left null and goes with the old root.
    JSONValue newRoot;
    newRoot = chosen->value;
    root.Swap(newRoot);
}

void JSONWrite::OutputToString(core::string& out, bool pretty) const
{
    dynamic_array<char> buffer(kMemTempAlloc);
    TempBufferWriter stream(buffer);
    const JSONValue& root = m_Document;
    if (pretty)
    {
        JSONPrettyWriter writer(stream, &m_Allocator);
        writer.Print(root);
    }
    else
    {
        JSONCompactWriter writer(stream, &m_Allocator);
        root.Accept(writer);
    }
    out.assign(buffer.data(), buffer.size());
}

core::string JSONMapKeyText(int key)
{
    return IntToString(key);
}

core::string JSONMapKeyText(unsigned int key)
{
    return UnsignedIntToString(key);
}

core::string JSONMapKeyText(const core::string& key)
{
    return key;
}

void TransferPPtr(int& instanceID, JSONWrite& transfer)
{
    TransferTextPPtr(instanceID, transfer);
}

// Basic values replace the node made for them.

void JSONSerializeTraits<int8_t>::Transfer(const int8_t& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetInt(data);
}

void JSONSerializeTraits<int16_t>::Transfer(const int16_t& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetInt(data);
}

void JSONSerializeTraits<int32_t>::Transfer(const int32_t& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetInt(data);
}

void JSONSerializeTraits<uint16_t>::Transfer(const uint16_t& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetUint(data);
}

void JSONSerializeTraits<uint32_t>::Transfer(const uint32_t& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetUint(data);
}

void JSONSerializeTraits<uint8_t>::Transfer(const uint8_t& data, JSONWrite& transfer)
{
    if (transfer.GetMetaFlags() & kTreatIntegerValueAsBoolean)
        transfer.GetCurrentNode()->SetBool(data != 0);
    else
        transfer.GetCurrentNode()->SetUint(data);
}

// The eight bytes in memory order, two lower-case digits each.
template<class T>
static void TransferAsHexString(const T& data, JSONWrite& transfer)
{
    char text[sizeof(T) * 2 + 1];
    BytesToHexString(&data, sizeof(T), text);
    text[sizeof(T) * 2] = '\0';
    transfer.TransferStringToCurrentNode(text);
}

void JSONSerializeTraits<int64_t>::Transfer(const int64_t& data, JSONWrite& transfer)
{
    if (transfer.GetMetaFlags() & kTransferAsHexStringInJSON)
        TransferAsHexString(data, transfer);
    else
        transfer.GetCurrentNode()->SetInt64(data);
}

void JSONSerializeTraits<uint64_t>::Transfer(const uint64_t& data, JSONWrite& transfer)
{
    if (transfer.GetMetaFlags() & kTransferAsHexStringInJSON)
        TransferAsHexString(data, transfer);
    else
        transfer.GetCurrentNode()->SetUint64(data);
}

void JSONSerializeTraits<char>::Transfer(const char& data, JSONWrite& transfer)
{
    // Taken as signed: a byte 0xFF gives 4294967295.
    transfer.GetCurrentNode()->SetUint(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(data))));
}

void JSONSerializeTraits<bool>::Transfer(const bool& data, JSONWrite& transfer)
{
    transfer.GetCurrentNode()->SetBool(data);
}

void JSONSerializeTraits<double>::Transfer(const double& data, JSONWrite& transfer)
{
    // The printer would write a negative zero as "-0.0".
    transfer.GetCurrentNode()->SetDouble(data == 0.0 ? 0.0 : data);
}

void JSONSerializeTraits<float>::Transfer(const float& data, JSONWrite& transfer)
{
    JSONSerializeTraits<double>::Transfer(static_cast<double>(data), transfer);
}

void JSONSerializeTraits<core::string>::Transfer(const core::string& data, JSONWrite& transfer)
{
    transfer.TransferStringToCurrentNode(data.c_str());
}

void JSONSerializeTraits<const char*>::Transfer(const char* const& data, JSONWrite& transfer)
{
    transfer.TransferStringToCurrentNode(data);
}

void JSONSerializeTraits<DateTime>::Transfer(const DateTime& data, JSONWrite& transfer)
{
    core::string text(kMemTempAlloc);
    data.ToISO8601DateTimeString(text, -1);
    transfer.TransferStringToCurrentNode(text.c_str());
}

void JSONSerializeTraits<ColorRGBA32>::Transfer(const ColorRGBA32& data, JSONWrite& transfer)
{
    // Four numbers, where the streamed form is one 32-bit word.
    uint8_t r = data.r, g = data.g, b = data.b, a = data.a;
    transfer.Transfer(r, "r");
    transfer.Transfer(g, "g");
    transfer.Transfer(b, "b");
    transfer.Transfer(a, "a");
}

void JSONSerializeTraits<RectT<float>>::Transfer(const RectT<float>& data, JSONWrite& transfer)
{
    RectT<float> rect = data;
    transfer.SetVersion(2);
    rect.Transfer(transfer);
}

void JSONSerializeTraits<MonoPPtr>::Transfer(const MonoPPtr& data, JSONWrite& transfer)
{
    LocalSerializedObjectIdentifier identifier;
    if (transfer.NeedsInstanceIDRemapping())
    {
        InstanceIDToLocalSerializedObjectIdentifier(data.m_InstanceID, identifier);
    }
    else
    {
        identifier.localSerializedFileIndex = data.m_InstanceID;
        identifier.localIdentifierInFile = 0;
    }
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID", kWrittenPPtrMemberMetaFlags);
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID", kWrittenPPtrMemberMetaFlags);
}

#include "Modules/JSONSerialize/Public/JSONRead.h"

#include "Modules/JSONSerialize/Public/JSONParseError.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace rj = Ozmar::rapidjson;

namespace
{
    // Room of the parse stack before it grows.
    const size_t kParseStackCapacity = 1024;
    // The flags every member of an object reference carries.
    const TransferMetaFlags kPPtrMemberMetaFlags = static_cast<TransferMetaFlags>(0x800001);
    // Standard JSON plus NaN and the infinities; the parser keeps its own
    // stack, so a deep text does not use the thread's.
    const unsigned kParseFlags = rj::kParseNanAndInfFlag | rj::kParseIterativeFlag;

    typedef rj::GenericReader<rj::UTF8<>, rj::UTF8<>, JSONAllocator> JSONReader;

    // Builds the document from the parser's events, refusing to open a
    // level deeper than kJSONMaxNestingDepth.
    class DepthLimitedHandler
    {
    public:
        explicit DepthLimitedHandler(JSONDocument& document) : m_Document(document), m_Depth(0) {}

        bool Null() { return m_Document.Null(); }
        bool Bool(bool value) { return m_Document.Bool(value); }
        bool Int(int value) { return m_Document.Int(value); }
        bool Uint(unsigned value) { return m_Document.Uint(value); }
        bool Int64(int64_t value) { return m_Document.Int64(value); }
        bool Uint64(uint64_t value) { return m_Document.Uint64(value); }
        bool Double(double value) { return m_Document.Double(value); }
        bool RawNumber(const char* text, rj::SizeType length, bool copy) { return m_Document.RawNumber(text, length, copy); }
        bool String(const char* text, rj::SizeType length, bool copy) { return m_Document.String(text, length, copy); }
        bool Key(const char* text, rj::SizeType length, bool copy) { return m_Document.Key(text, length, copy); }
        bool StartObject() { return Enter() && m_Document.StartObject(); }
        bool EndObject(rj::SizeType memberCount)
        {
            --m_Depth;
            return m_Document.EndObject(memberCount);
        }
        bool StartArray() { return Enter() && m_Document.StartArray(); }
        bool EndArray(rj::SizeType elementCount)
        {
            --m_Depth;
            return m_Document.EndArray(elementCount);
        }

    private:
        bool Enter() { return ++m_Depth <= kJSONMaxNestingDepth; }

        JSONDocument& m_Document;
        int m_Depth;
    };

    // Feeds the document through the depth limit; keeps the parse result,
    // which the document does not see when it is populated this way.
    struct DepthLimitedParse
    {
        char* text;
        bool inPlace;
        JSONAllocator* allocator;
        rj::ParseResult result;

        bool operator()(JSONDocument& document)
        {
            JSONReader reader(allocator);
            DepthLimitedHandler handler(document);
            if (inPlace)
            {
                rj::InsituStringStream stream(text);
                result = reader.Parse<kParseFlags | rj::kParseInsituFlag>(stream, handler);
            }
            else
            {
                rj::StringStream stream(text);
                result = reader.Parse<kParseFlags>(stream, handler);
            }
            return !result.IsError();
        }
    };

    const char* TextOf(const JSONValue& node) { return node.GetString(); }

    // Truncation toward zero with the cases C++ leaves undefined made
    // defined: NaN gives 0, values beyond the range saturate.
    int64_t TruncateToInt64(double value)
    {
        if (value != value)
            return 0;
        if (value >= 9223372036854775808.0)
            return INT64_MAX;
        if (value < -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64_t>(value);
    }

    uint64_t TruncateToUInt64(double value)
    {
        if (value >= 18446744073709551616.0)
            return UINT64_MAX;
        if (value >= 9223372036854775808.0)
            return static_cast<uint64_t>(value);
        return static_cast<uint64_t>(TruncateToInt64(value));
    }

    // The 32 bits a field of 32 bits or less takes its low bits from.
    // unsignedField picks the range a JSON integer is taken in as it is;
    // booleanText lets "true" and "false" stand for 1 and 0, booleanLiterals
    // JSON true and false.
    uint32_t IntegerBits(const JSONValue& node, bool unsignedField, bool booleanText, bool booleanLiterals)
    {
        if (!unsignedField && node.IsInt())
            return static_cast<uint32_t>(node.GetInt());
        if (unsignedField && node.IsUint())
            return node.GetUint();
        if (node.IsNumber())
            return static_cast<uint32_t>(TruncateToInt64(node.GetDouble()));
        if (node.IsString())
        {
            if (booleanText && StrICmp(TextOf(node), "true") == 0)
                return 1;
            if (booleanText && StrICmp(TextOf(node), "false") == 0)
                return 0;
            return static_cast<uint32_t>(StringToInt(TextOf(node)));
        }
        if (node.IsBool() && booleanLiterals)
            return node.GetBool() ? 1 : 0;
        return 0;
    }

    uint32_t SignedIntegerBits(const JSONValue& node)
    {
        return IntegerBits(node, false, false, false);
    }

    float TextToFloat(const JSONValue& node)
    {
        return SimpleStringToFloat(TextOf(node));
    }

    // 16 hexadecimal digits, the bytes in memory order; any other value
    // leaves the field as it is, and nothing past the text is read.
    void ReadHexDigits(const JSONValue& node, void* data)
    {
        const size_t kDigits = 16;
        if (!node.IsString() || node.GetStringLength() < kDigits)
            return;
        const char* text = TextOf(node);
        for (size_t i = 0; i < kDigits; ++i)
        {
            const char c = text[i];
            const bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!isHex)
                return;
        }
        HexStringToBytes(text, kDigits / 2, data);
    }

    bool Named(const JSONValue& name, const char* key, size_t keyLength)
    {
        return name.GetStringLength() == keyLength && memcmp(name.GetString(), key, keyLength) == 0;
    }

    // The first member of that name; no positional reading.
    const JSONValue* FindMember(const JSONValue& object, const char* key)
    {
        const size_t length = strlen(key);
        for (JSONValue::ConstMemberIterator it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        {
            if (Named(it->name, key, length))
                return &it->value;
        }
        return nullptr;
    }
}

JSONRead::JSONRead(const char* text, TransferInstructionFlags flags, MemLabelId label, bool inPlace, core::string*, int)
    : m_ParentStack(kMemTempAlloc)
    , m_Document(&m_Allocator, kParseStackCapacity, &m_Allocator)
    , m_SequencePositionStack(kMemTempAlloc)
{
    Init(flags, label);
    // In place the text is written to; a copying parse only reads it.
    Parse(const_cast<char*>(text), inPlace);
}

JSONRead::~JSONRead()
{
}

void JSONRead::Init(TransferInstructionFlags flags, MemLabelId label)
{
    m_Flags = flags;
    m_MemLabel = label;
    m_DeclaredVersion = 0;
    m_CurrentTypeName = nullptr;
    m_NameConversions = nullptr;
    m_DidReadLastProperty = false;
    m_ParentStack.reserve(kInitialStackDepth);
    m_SequencePositionStack.push_back(0);
    m_ParseErrorCode = 0;
    m_ParseErrorOffset = 0;
    m_CurrentNode = &m_Document;
}

void JSONRead::Parse(char* text, bool inPlace)
{
    DepthLimitedParse parse = { text, inPlace, &m_Allocator, rj::ParseResult() };
    m_Document.Populate(parse);
    m_ParseErrorCode = static_cast<int>(parse.result.Code());
    m_ParseErrorOffset = parse.result.Offset();
    // The root is the document value, which stays null when parsing failed.
    m_CurrentNode = &m_Document;
}

JSONRead* CreateReaderFromString(char* text, core::string& errorOut, TransferInstructionFlags flags)
{
    JSONRead* reader = OZMAR_NEW(JSONRead, kMemTempAlloc)(text, flags | kJSONUtilityTransfer, kMemDefault, true);
    if (reader->GetParseErrorCode() != 0)
    {
        errorOut = Format("JSON parse error: %s", GetJSONParseErrorMessage(reader->GetParseErrorCode()));
        DeleteJSONReader(reader);
        return nullptr;
    }
    if (!reader->GetRoot()->IsObject())
    {
        errorOut = "JSON must represent an object type.";
        DeleteJSONReader(reader);
        return nullptr;
    }
    return reader;
}

void DeleteJSONReader(JSONRead* reader)
{
    OZMAR_DELETE(reader, kMemTempAlloc);
}

const JSONValue* JSONRead::GetValueForKey(const JSONValue* node, const char* key)
{
    if (node == nullptr)
        return nullptr;
    if (node->IsObject())
        return key != nullptr ? FindMember(*node, key) : nullptr;
    if (node->IsArray())
    {
        const unsigned int index = m_SequencePositionStack.back()++;
        return index < node->Size() ? &(*node)[index] : nullptr;
    }
    return nullptr;
}

const JSONValue* JSONRead::GetValueForKeyWithNameConversion(const char* typeName, const JSONValue* node, const char* name)
{
    const JSONValue* found = GetValueForKey(node, name);
    if (found != nullptr || typeName == nullptr || name == nullptr)
        return found;
    const AllowNameConversions* const tables[] = { m_NameConversions, GetGlobalAllowNameConversions() };
    for (const AllowNameConversions* table : tables)
    {
        const AllowNameConversions::OldNames* oldNames = GetAllowNameConversions(table, typeName, name);
        if (oldNames == nullptr)
            continue;
        for (const char* oldName : *oldNames)
        {
            found = GetValueForKey(node, oldName);
            if (found != nullptr)
                return found;
        }
    }
    return nullptr;
}

int JSONRead::GetDataVersion()
{
    MetaFlagAndVersion& top = m_MetaFlagStack.back();
    if (top.version != -1)
        return top.version;
    const char* const kVersionName = "serializedVersion";
    const JSONValue* stored = nullptr;
    if (m_CurrentNode != nullptr && m_CurrentNode->IsObject())
        stored = FindMember(*m_CurrentNode, kVersionName);
    for (size_t i = m_ParentStack.size(); stored == nullptr && i > 0; --i)
    {
        const JSONValue* parent = m_ParentStack[i - 1];
        if (parent == nullptr)
            break;
        if (parent->IsObject())
            stored = FindMember(*parent, kVersionName);
    }
    if (stored != nullptr)
    {
        if (stored->IsInt())
            top.version = stored->GetInt();
        else if (stored->IsNumber())
            top.version = static_cast<int32_t>(TruncateToInt64(stored->GetDouble()));
        else if (stored->IsString())
            top.version = StringToInt(TextOf(*stored));
        else
            top.version = 0;
    }
    if (top.version == -1)
        top.version = 1;
    return top.version;
}

void JSONRead::BeginMetaGroup(const char* name)
{
    m_ParentStack.push_back(m_CurrentNode);
    m_CurrentNode = GetValueForKey(m_CurrentNode, name);
    m_SequencePositionStack.push_back(0);
}

void JSONRead::EndMetaGroup()
{
    if (m_ParentStack.empty())
    {
        DebugStringToFile("EndMetaGroup without a matching BeginMetaGroup.", __FILE__, __LINE__, -1, kError);
        return;
    }
    m_SequencePositionStack.resize_uninitialized(m_SequencePositionStack.size() - 1);
    m_CurrentNode = m_ParentStack.back();
    m_ParentStack.resize_uninitialized(m_ParentStack.size() - 1);
}

int JSONRead::StartSequence()
{
    if (m_CurrentNode == nullptr || !m_CurrentNode->IsArray())
        return 0;
    return static_cast<int>(m_CurrentNode->Size());
}

// Conversions of the current node into the basic types.

void JSONRead::TransferBasicData(int32_t& data)
{
    data = static_cast<int32_t>(SignedIntegerBits(*m_CurrentNode));
}

void JSONRead::TransferBasicData(int16_t& data)
{
    data = static_cast<int16_t>(SignedIntegerBits(*m_CurrentNode));
}

void JSONRead::TransferBasicData(int8_t& data)
{
    data = static_cast<int8_t>(SignedIntegerBits(*m_CurrentNode));
}

void JSONRead::TransferBasicData(uint32_t& data)
{
    const bool boolean = (GetMetaFlags() & kTreatIntegerValueAsBoolean) != 0;
    data = IntegerBits(*m_CurrentNode, true, boolean, false);
}

void JSONRead::TransferBasicData(uint16_t& data)
{
    const bool boolean = (GetMetaFlags() & kTreatIntegerValueAsBoolean) != 0;
    data = static_cast<uint16_t>(IntegerBits(*m_CurrentNode, true, boolean, false));
}

void JSONRead::TransferBasicData(uint8_t& data)
{
    const bool boolean = (GetMetaFlags() & kTreatIntegerValueAsBoolean) != 0;
    data = static_cast<uint8_t>(IntegerBits(*m_CurrentNode, true, boolean, boolean));
}

void JSONRead::TransferBasicData(char& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (node.IsString() && node.GetStringLength() == 1)
        data = TextOf(node)[0];
    else
        data = static_cast<char>(SignedIntegerBits(node));
}

void JSONRead::TransferBasicData(int64_t& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (GetMetaFlags() & kTransferAsHexStringInJSON)
        ReadHexDigits(node, &data);
    else if (node.IsInt64())
        data = node.GetInt64();
    else if (node.IsNumber())
        data = TruncateToInt64(node.GetDouble());
    else if (node.IsString())
        data = StringToSInt64(TextOf(node));
}

void JSONRead::TransferBasicData(uint64_t& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (GetMetaFlags() & kTransferAsHexStringInJSON)
        ReadHexDigits(node, &data);
    else if (node.IsUint64())
        data = node.GetUint64();
    else if (node.IsNumber())
        data = TruncateToUInt64(node.GetDouble());
    else if (node.IsString())
        data = static_cast<uint64_t>(StringToSInt64(TextOf(node)));
}

void JSONRead::TransferBasicData(bool& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (node.IsNumber())
        data = node.GetDouble() != 0.0;
    else if (node.IsString())
        data = StrICmp(TextOf(node), "true") == 0;
    else if (node.IsBool())
        data = node.GetBool();
    else
        data = false;
}

void JSONRead::TransferBasicData(float& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (node.IsNumber())
        data = static_cast<float>(node.GetDouble());
    else if (node.IsString())
        data = TextToFloat(node);
    else
        data = 0.0f;
}

void JSONRead::TransferBasicData(double& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (node.IsNumber())
        data = node.GetDouble();
    else if (node.IsString())
        data = static_cast<double>(TextToFloat(node));
    else
        data = 0.0;
}

void JSONRead::TransferStringData(core::string& data)
{
    const JSONValue& node = *m_CurrentNode;
    if (node.IsString())
        data.assign(TextOf(node));
    else if (node.IsBool())
        data.assign(node.GetBool() ? "true" : "false");
    else if (node.IsInt())
        data.assign(IntToString(node.GetInt()).c_str());
    else if (node.IsUint())
        data.assign(UnsignedIntToString(node.GetUint()).c_str());
    else if (node.IsInt64())
        data.assign(Int64ToString(node.GetInt64()).c_str());
    else if (node.IsUint64())
        data.assign(UnsignedInt64ToString(node.GetUint64()).c_str());
    else if (node.IsNumber())
        data.assign(DoubleToString(node.GetDouble()).c_str());
    else
        data.clear();
}

JSONRead::ContainerNode JSONRead::ClassifyContainerNode(const JSONValue* node, bool objectForm) const
{
    if (node == nullptr)
        return kContainerNodeNone;
    if (node->IsNull())
        return kContainerNodeNull;
    if (node->IsArray())
        return kContainerNodeArray;
    if (objectForm && node->IsObject())
        return kContainerNodeObject;
    DebugStringToFile("Unexpected node type.", __FILE__, __LINE__, -1, kError);
    return kContainerNodeNone;
}

const JSONValue& JSONRead::PairMember(const JSONValue& node, const char* name)
{
    static const JSONValue kMissing;
    const JSONValue* member = node.IsObject() ? FindMember(node, name) : nullptr;
    return member != nullptr ? *member : kMissing;
}

bool JSONRead::HasPairMembers(const JSONValue* node)
{
    return node != nullptr && node->IsObject() && FindMember(*node, "first") != nullptr && FindMember(*node, "second") != nullptr;
}

void JSONMapKeyFromText(const char* text, int& key)
{
    key = StringToInt(text);
}

void JSONMapKeyFromText(const char* text, unsigned int& key)
{
    key = static_cast<unsigned int>(StringToInt(text));
}

void JSONMapKeyFromText(const char* text, core::string& key)
{
    key.assign(text);
}

void TransferPPtr(int& instanceID, JSONRead& transfer)
{
    int stored = 0;
    transfer.Transfer(stored, "instanceID");
    instanceID = stored;
}

// Basic values are the node found for them.

#define OZMAR_JSON_READ_BASIC(TYPE)                                              \
    void JSONSerializeTraits<TYPE>::Transfer(TYPE& data, JSONRead& transfer) \
    {                                                                            \
        transfer.TransferBasicData(data);                                        \
    }

OZMAR_JSON_READ_BASIC(int8_t)
OZMAR_JSON_READ_BASIC(int16_t)
OZMAR_JSON_READ_BASIC(int32_t)
OZMAR_JSON_READ_BASIC(int64_t)
OZMAR_JSON_READ_BASIC(uint8_t)
OZMAR_JSON_READ_BASIC(uint16_t)
OZMAR_JSON_READ_BASIC(uint32_t)
OZMAR_JSON_READ_BASIC(uint64_t)
OZMAR_JSON_READ_BASIC(char)
OZMAR_JSON_READ_BASIC(bool)
OZMAR_JSON_READ_BASIC(float)
OZMAR_JSON_READ_BASIC(double)

#undef OZMAR_JSON_READ_BASIC

void JSONSerializeTraits<core::string>::Transfer(core::string& data, JSONRead& transfer)
{
    transfer.TransferStringData(data);
}

void JSONSerializeTraits<DateTime>::Transfer(DateTime& data, JSONRead& transfer)
{
    core::string text(kMemTempAlloc);
    transfer.TransferStringData(text);
    data = DateTime::FromISO8601DateTimeString(text);
}

void JSONSerializeTraits<ColorRGBA32>::Transfer(ColorRGBA32& data, JSONRead& transfer)
{
    uint8_t r = data.r, g = data.g, b = data.b, a = data.a;
    transfer.Transfer(r, "r");
    transfer.Transfer(g, "g");
    transfer.Transfer(b, "b");
    transfer.Transfer(a, "a");
    data.r = r;
    data.g = g;
    data.b = b;
    data.a = a;
}

void JSONSerializeTraits<RectT<float>>::Transfer(RectT<float>& data, JSONRead& transfer)
{
    transfer.SetVersion(2);
    data.Transfer(transfer);
}

void JSONSerializeTraits<MonoPPtr>::Transfer(MonoPPtr& data, JSONRead& transfer)
{
    LocalSerializedObjectIdentifier identifier;
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID", kPPtrMemberMetaFlags);
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID", kPPtrMemberMetaFlags);
    if (transfer.NeedsInstanceIDRemapping())
        LocalSerializedObjectIdentifierToInstanceID(identifier, data.m_InstanceID);
    else
        data.m_InstanceID = identifier.localSerializedFileIndex;
}

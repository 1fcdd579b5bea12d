#pragma once
// The JSON reader: parses a text once into a document it owns, then fills
// whatever a type's templated transfer visits by looking each field up by
// name in the current JSON object. A field the document lacks keeps its
// value; values of another kind are converted leniently (numbers in text,
// text in numbers, booleans in text). One thread at a time.

#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/JSONSerializeTraits.h"
#include "Modules/JSONSerialize/Public/TextDOMTransferReadBase.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stddef.h>
#include <stdint.h>
#include <type_traits>

class AllowNameConversions;

// Deeper nesting of arrays and objects (the root counts as 1) is refused
// while parsing, with the handler error: the parser, the document's
// destructor and every walk over the tree recurse per level.
const int kJSONMaxNestingDepth = 512;

namespace json_read_detail
{
    template<class T, class = void>
    struct HasOwnTypeString : std::false_type {};
    template<class T>
    struct HasOwnTypeString<T, std::void_t<decltype(T::GetTypeString())>> : std::true_type {};

    template<class T, class = void>
    struct IsSerializedContainer : std::false_type {};
    template<class T>
    struct IsSerializedContainer<T, std::void_t<typename SerializeTraits<T>::element_type>> : std::true_type {};
}

// The serialized type name a value is read under: the scope of the old names
// of its members. Null for a class without one.
template<class T>
const char* JSONReadTypeName()
{
    if constexpr (std::is_arithmetic<T>::value || json_read_detail::IsSerializedContainer<T>::value)
        return SerializeTraits<T>::GetTypeString();
    else if constexpr (json_read_detail::HasOwnTypeString<T>::value)
        return T::GetTypeString();
    else if constexpr (std::is_same<T, DateTime>::value)
        return "DateTime";
    else
        return nullptr;
}

class JSONRead : public TextDOMTransferReadBase<JSONRead>
{
public:
    // Parses text (NUL-terminated UTF-8). With inPlace the strings are
    // decoded into text itself, which must then outlive the reader. Never
    // fails: a text that does not parse leaves a null root, so every field
    // keeps its value. errorOut and the last argument are not used.
    JSONRead(const char* text, TransferInstructionFlags flags, MemLabelId label = kMemTempAlloc, bool inPlace = false,
             core::string* errorOut = nullptr, int unused = 0);
    ~JSONRead();
    JSONRead(const JSONRead&) = delete;
    JSONRead& operator=(const JSONRead&) = delete;

    bool IsReading() const { return true; }

    // RapidJSON's error code (0: parsed) and the byte offset it stopped at.
    int GetParseErrorCode() const { return m_ParseErrorCode; }
    size_t GetParseErrorOffset() const { return m_ParseErrorOffset; }

    // Reads the member name of the current object into data; a null name
    // takes the next element of the current array. useOwnTypeName scopes the
    // old-name lookup by the field's type instead of the enclosing one.
    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags, bool useOwnTypeName = false);

    // Convert the current node itself, without lookup.
    void TransferBasicData(int8_t& data);
    void TransferBasicData(int16_t& data);
    void TransferBasicData(int32_t& data);
    void TransferBasicData(int64_t& data);
    void TransferBasicData(uint8_t& data);
    void TransferBasicData(uint16_t& data);
    void TransferBasicData(uint32_t& data);
    void TransferBasicData(uint64_t& data);
    void TransferBasicData(char& data);
    void TransferBasicData(bool& data);
    void TransferBasicData(float& data);
    void TransferBasicData(double& data);
    void TransferStringData(core::string& data);

    // Member lookup: the first member of that exact name (no old names), or
    // for an array node its next element. Null when there is none.
    const JSONValue* GetValueForKey(const JSONValue* node, const char* key);
    // The same, then the old names registered for (typeName, name), the
    // reader's own before the global ones, each in byte order.
    const JSONValue* GetValueForKeyWithNameConversion(const char* typeName, const JSONValue* node, const char* name);
    const JSONValue* GetValueNodeForKey(const char* key) { return GetValueForKey(m_CurrentNode, key); }

    // The data version of the current level: its "serializedVersion", else
    // that of the open meta groups' nodes, else 1.
    int GetDataVersion();
    void SetVersion(int version) { m_DeclaredVersion = version; }
    bool IsCurrentVersion() { return GetDataVersion() == m_DeclaredVersion; }
    bool IsOldVersion(int version) { return GetDataVersion() == version; }
    bool IsVersionSmallerOrEqual(int version) { return GetDataVersion() <= version; }

    // Descent into a member by hand, and positional reading of an array.
    void BeginMetaGroup(const char* name);
    void EndMetaGroup();
    // The number of elements of the current node when it is an array, else 0.
    int StartSequence();

    bool DidReadLastProperty() const { return m_DidReadLastProperty; }
    void SetDidReadLastProperty(bool didRead) { m_DidReadLastProperty = didRead; }

    // Old names of this reader only, looked up before the global ones.
    void SetAllowNameConversions(const AllowNameConversions* conversions) { m_NameConversions = conversions; }

    const JSONValue* GetCurrentNode() const { return m_CurrentNode; }
    void SetCurrentNode(const JSONValue* node) { m_CurrentNode = node; }
    const char* GetCurrentTypeName() const { return m_CurrentTypeName; }
    void SetCurrentTypeName(const char* typeName) { m_CurrentTypeName = typeName; }
    // A null value when the text did not parse.
    const JSONValue* GetRoot() const { return &m_Document; }

    // Whether a named field is left out of this read.
    bool IsSkipped(TransferMetaFlags flags) const
    {
        return (m_Flags & kSkipExcludedFromJSONFields) != 0 && (flags & kExcludeFromJSONMask) != 0;
    }

private:
    void Init(TransferInstructionFlags flags, MemLabelId label);
    void Parse(char* text, bool inPlace);

    JSONAllocator m_Allocator;
    int m_DeclaredVersion;
    const char* m_CurrentTypeName;
    bool m_DidReadLastProperty;
    const JSONValue* m_CurrentNode;
    dynamic_array<const JSONValue*> m_ParentStack;
    const AllowNameConversions* m_NameConversions;
    JSONDocument m_Document;
    int m_ParseErrorCode;
    size_t m_ParseErrorOffset;
    dynamic_array<unsigned int> m_SequencePositionStack;
};

// A reader over text parsed in place (text is overwritten and must outlive
// the reader), for the JSON utility; the caller deletes it with
// DeleteJSONReader. Null, with errorOut set, when the text does not parse or
// its root is not an object.
JSONRead* CreateReaderFromString(char* text, core::string& errorOut, TransferInstructionFlags flags);
void DeleteJSONReader(JSONRead* reader);

// An engine object reference: {"instanceID": id}; an object without the
// member gives 0, the null reference.
void TransferPPtr(int& instanceID, JSONRead& transfer);

template<class T>
void JSONRead::Transfer(T& data, const char* name, TransferMetaFlags metaFlags, bool useOwnTypeName)
{
    m_DidReadLastProperty = false;
    if (IsSkipped(metaFlags))
        return;
    if (name != nullptr && (m_CurrentNode == nullptr || !m_CurrentNode->IsObject()))
        return;
    const char* const fieldTypeName = JSONReadTypeName<T>();
    const JSONValue* member = GetValueForKeyWithNameConversion(useOwnTypeName ? fieldTypeName : m_CurrentTypeName, m_CurrentNode, name);
    const JSONValue* const parentNode = m_CurrentNode;
    const char* const parentTypeName = m_CurrentTypeName;
    m_CurrentNode = member;
    m_CurrentTypeName = fieldTypeName;
    if (member != nullptr)
    {
        PushMetaFlag(metaFlags);
        JSONSerializeTraits<T>::Transfer(data, *this);
        PopMetaFlag();
        m_DidReadLastProperty = true;
    }
    m_CurrentNode = parentNode;
    m_CurrentTypeName = parentTypeName;
}

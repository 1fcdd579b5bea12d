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
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"

#include <set>
#include <stddef.h>
#include <stdint.h>
#include <type_traits>
#include <vector>

class AllowNameConversions;
class ArrayOfManagedObjectsTransferer;
class ArrayOfManagedReferencesTransferer;

// Deeper nesting of arrays and objects (the root counts as 1) is refused
// while parsing, with the handler error: the parser, the document's
// destructor and every walk over the tree recurse per level.
const int kJSONMaxNestingDepth = 512;

// The JSON utility's mark on the transfers it runs, handed on to the types
// being transferred; the reader and writer do not act on it.
const TransferInstructionFlags kJSONUtilityTransfer = static_cast<TransferInstructionFlags>(0x4000);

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

    // Standard sets come through the array transfer; they are read as sets.
    template<class T>
    struct IsStdSet : std::false_type {};
    template<class T, class C, class A>
    struct IsStdSet<std::set<T, C, A>> : std::true_type {};

    // Its elements are bits, reached through proxies only.
    template<class T>
    struct IsBoolVector : std::false_type {};
    template<class A>
    struct IsBoolVector<std::vector<bool, A>> : std::true_type {};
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

    // The named-field frame every named value is read through, for values
    // without a type of their own (script objects and their collections):
    // the member name of the current object, looked up with old names
    // scoped by lookupTypeName, becomes the current node with typeName as
    // the scope of its members' old names, and read() runs under the
    // field's meta flags. A null name takes the next element of the current
    // array. Sets the did-read flag when the member was found.
    template<class ReadMember>
    void TransferMember(const char* name, const char* lookupTypeName, const char* typeName, TransferMetaFlags metaFlags, ReadMember&& read);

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

    // Containers read from the current node as a whole. null empties the
    // container; a node of another kind than the form expects logs
    // "Unexpected node type." and leaves it as it was.
    // An array: sized once to the JSON array, existing elements read over in
    // place, new ones default-constructed (zero for numbers). Standard sets
    // are read as sets.
    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The elements of a script collection: null empties it, an array of
    // another length gives a new managed array of the element class (old
    // elements are not kept); each element is read by running the element
    // class's commands over it, a missing class element made first.
    void TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The elements of a collection of managed references, each
    // {"reference": {"id": n}}: sized as above, then each slot read waits in
    // the reference registry for its object; a slot without a reference
    // keeps its value.
    void TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // An array of {"first": key, "second": value}; the first of equal keys wins.
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // An object whose member names are the keys' texts (JSONMapKeyFromText);
    // the last of equal keys wins. The array-of-pairs form is read as well.
    template<class T>
    void TransferSTLStyleMapAsObject(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A JSON array whose elements are inserted; equal ones collapse.
    template<class T>
    void TransferSTLStyleSet(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // "first" and "second" of node (a missing one reads as null). Without a
    // node, of the current node when it has both, else nothing is read.
    template<class T>
    void TransferPair(T& data, TransferMetaFlags metaFlags = kNoTransferFlags, const JSONValue* node = nullptr);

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

    enum ContainerNode
    {
        kContainerNodeNone, // no node, or one of another kind (logged)
        kContainerNodeNull,
        kContainerNodeArray,
        kContainerNodeObject // only where an object form is read
    };
    ContainerNode ClassifyContainerNode(const JSONValue* node, bool objectForm) const;
    // The member of a pair element, or a null value when it has none.
    static const JSONValue& PairMember(const JSONValue& node, const char* name);
    static bool HasPairMembers(const JSONValue* node);

    // Reads value from node, which becomes the current node for it, with
    // typeName as the scope of its members' old names. Leaves both set.
    template<class T>
    void ReadValueFrom(T& value, const JSONValue& node, const char* typeName)
    {
        m_CurrentNode = &node;
        m_CurrentTypeName = typeName;
        JSONSerializeTraits<T>::Transfer(value, *this);
    }
    template<class Pair>
    void ReadPairParts(Pair& pair, const JSONValue& node);
    template<class T>
    void ReadMapEntries(T& data, const JSONValue& array);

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

// Keys of maps read as objects, from their member names; a key type of its
// own gives an overload beside it.
void JSONMapKeyFromText(const char* text, int& key);
void JSONMapKeyFromText(const char* text, unsigned int& key);
void JSONMapKeyFromText(const char* text, core::string& key);

template<class ReadMember>
void JSONRead::TransferMember(const char* name, const char* lookupTypeName, const char* typeName, TransferMetaFlags metaFlags, ReadMember&& read)
{
    m_DidReadLastProperty = false;
    if (IsSkipped(metaFlags))
        return;
    if (name != nullptr && (m_CurrentNode == nullptr || !m_CurrentNode->IsObject()))
        return;
    const JSONValue* member = GetValueForKeyWithNameConversion(lookupTypeName, m_CurrentNode, name);
    const JSONValue* const parentNode = m_CurrentNode;
    const char* const parentTypeName = m_CurrentTypeName;
    m_CurrentNode = member;
    m_CurrentTypeName = typeName;
    if (member != nullptr)
    {
        PushMetaFlag(metaFlags);
        read();
        PopMetaFlag();
        m_DidReadLastProperty = true;
    }
    m_CurrentNode = parentNode;
    m_CurrentTypeName = parentTypeName;
}

template<class T>
void JSONRead::Transfer(T& data, const char* name, TransferMetaFlags metaFlags, bool useOwnTypeName)
{
    const char* const fieldTypeName = JSONReadTypeName<T>();
    TransferMember(name, useOwnTypeName ? fieldTypeName : m_CurrentTypeName, fieldTypeName, metaFlags, [&] { JSONSerializeTraits<T>::Transfer(data, *this); });
}

template<class T>
void JSONRead::TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags)
{
    if constexpr (json_read_detail::IsStdSet<T>::value)
    {
        TransferSTLStyleSet(data, metaFlags);
    }
    else
    {
        typedef SerializeTraits<T> Traits;
        typedef typename Traits::element_type Element;

        const JSONValue* const node = m_CurrentNode;
        const ContainerNode kind = ClassifyContainerNode(node, false);
        if (kind == kContainerNodeNull)
            Traits::ResizeSTLStyleArray(data, 0);
        if (kind != kContainerNodeArray)
            return;
        const size_t count = node->Size();
        Traits::ResizeSTLStyleArray(data, count);
        // Storage that could not be had leaves the container as it was.
        if (data.size() != count)
            return;
        // Every element is read under the container field's meta flags.
        const char* const containerTypeName = m_CurrentTypeName;
        const char* const elementTypeName = JSONReadTypeName<Element>();
        if constexpr (json_read_detail::IsBoolVector<T>::value)
        {
            for (size_t i = 0; i < count; ++i)
            {
                bool value = data[i];
                ReadValueFrom(value, (*node)[static_cast<Ozmar::rapidjson::SizeType>(i)], elementTypeName);
                data[i] = value;
            }
        }
        else
        {
            Element* const elements = Traits::Data(data);
            for (size_t i = 0; i < count; ++i)
                ReadValueFrom(elements[i], (*node)[static_cast<Ozmar::rapidjson::SizeType>(i)], elementTypeName);
        }
        m_CurrentNode = node;
        m_CurrentTypeName = containerTypeName;
    }
}

template<class Pair>
void JSONRead::ReadPairParts(Pair& pair, const JSONValue& node)
{
    typedef typename Pair::first_type First;
    typedef typename Pair::second_type Second;

    const JSONValue* const parentNode = m_CurrentNode;
    const char* const parentTypeName = m_CurrentTypeName;
    ReadValueFrom(pair.first, PairMember(node, "first"), JSONReadTypeName<First>());
    ReadValueFrom(pair.second, PairMember(node, "second"), JSONReadTypeName<Second>());
    m_CurrentNode = parentNode;
    m_CurrentTypeName = parentTypeName;
}

template<class T>
void JSONRead::ReadMapEntries(T& data, const JSONValue& array)
{
    typedef typename SerializeTraits<T>::element_type Element;

    data.clear();
    for (JSONValue::ConstValueIterator it = array.Begin(); it != array.End(); ++it)
    {
        Element entry = Element();
        ReadPairParts(entry, *it);
        // Inserting keeps a key already held.
        data.insert(entry);
    }
}

template<class T>
void JSONRead::TransferSTLStyleMap(T& data, TransferMetaFlags)
{
    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, false);
    if (kind == kContainerNodeNull)
        data.clear();
    else if (kind == kContainerNodeArray)
        ReadMapEntries(data, *node);
}

template<class T>
void JSONRead::TransferSTLStyleMapAsObject(T& data, TransferMetaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;
    typedef typename std::remove_const<typename Element::first_type>::type Key;
    typedef typename Element::second_type Value;

    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, true);
    if (kind == kContainerNodeNull)
    {
        data.clear();
    }
    else if (kind == kContainerNodeArray)
    {
        ReadMapEntries(data, *node);
    }
    else if (kind == kContainerNodeObject)
    {
        data.clear();
        const char* const mapTypeName = m_CurrentTypeName;
        const char* const valueTypeName = JSONReadTypeName<Value>();
        for (JSONValue::ConstMemberIterator it = node->MemberBegin(); it != node->MemberEnd(); ++it)
        {
            Key key = Key();
            JSONMapKeyFromText(it->name.GetString(), key);
            // A fresh value each time: a replaced entry keeps nothing of the earlier one.
            Value value = Value();
            ReadValueFrom(value, it->value, valueTypeName);
            data[key] = std::move(value);
        }
        m_CurrentNode = node;
        m_CurrentTypeName = mapTypeName;
    }
}

template<class T>
void JSONRead::TransferSTLStyleSet(T& data, TransferMetaFlags)
{
    typedef typename T::value_type Element;

    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, false);
    if (kind == kContainerNodeNull)
        data.clear();
    if (kind != kContainerNodeArray)
        return;
    data.clear();
    const char* const setTypeName = m_CurrentTypeName;
    const char* const elementTypeName = JSONReadTypeName<Element>();
    for (JSONValue::ConstValueIterator it = node->Begin(); it != node->End(); ++it)
    {
        Element value = Element();
        ReadValueFrom(value, *it, elementTypeName);
        data.insert(std::move(value));
    }
    m_CurrentNode = node;
    m_CurrentTypeName = setTypeName;
}

template<class T>
void JSONRead::TransferPair(T& data, TransferMetaFlags, const JSONValue* node)
{
    if (node == nullptr)
    {
        if (!HasPairMembers(m_CurrentNode))
            return;
        node = m_CurrentNode;
    }
    ReadPairParts(data, *node);
}

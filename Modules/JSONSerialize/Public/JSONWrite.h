#pragma once
// The JSON writer: handed to any type's templated transfer, it collects the
// fields that transfer visits into a JSON document in memory, each under its
// field name in visiting order, and prints the document compact or indented.
// A writer serves one document: construct, transfer, optionally unwrap,
// print (as often as wanted), destroy. One thread at a time.

#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/JSONSerializeTraits.h"
#include "Modules/JSONSerialize/Public/TextDOMTransferWriteBase.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"

#include <type_traits>

class ArrayOfManagedObjectsTransferer;
class ArrayOfManagedReferencesTransferer;

class JSONWrite : public TextDOMTransferWriteBase<JSONWrite>
{
public:
    // The root is an empty object.
    explicit JSONWrite(TransferInstructionFlags flags = kNoTransferInstructionFlags);
    ~JSONWrite();
    JSONWrite(const JSONWrite&) = delete;
    JSONWrite& operator=(const JSONWrite&) = delete;

    bool IsWriting() const { return true; }

    // The value as the member of that name of the current node, or as its
    // next element when the current node is an array.
    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);

    // The current node becomes an array of the container's elements.
    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The elements of a collection of nested script objects, one object of
    // fields each; a null class element is first replaced in the managed
    // array by a new default instance.
    void TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The elements of a collection of managed references, one
    // {"reference": {"id": n}} each; empty for a null or empty array.
    void TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The current node becomes an array of {"first": key, "second": value}.
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The current node becomes an object with one member per entry, named by
    // the key's text (JSONMapKeyText).
    template<class T>
    void TransferSTLStyleMapAsObject(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // Adds "first" (the key) and "second" (the value) to the current node.
    template<class T>
    void TransferPair(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);

    // "serializedVersion" as a string member of the current node.
    void SetVersion(int version);

    // Groups written by hand: a group is an object (an array once a sequence
    // is started in it) added, when it is closed, to the enclosing group or
    // to the root under its name (empty for a null name).
    void BeginMetaGroup(const char* name);
    void EndMetaGroup();
    // The current node becomes an empty array with room for count elements.
    void StartSequence(int count);

    // The root becomes the value of its first member of that name, or of its
    // first member for null; nothing changes when there is none or when the
    // root is no longer an object.
    void Unwrap(const char* name = nullptr);

    // Replaces out's text (out keeps its label). Groups still open are not
    // part of the document.
    void OutputToString(core::string& out, bool pretty = false) const;

    // The current node becomes a string of text up to its first NUL.
    void TransferStringToCurrentNode(const char* text);
    // Moves value into parent: a member named name of an object, the next
    // element of an array. Any other parent keeps value and logs an error.
    void AppendToNode(JSONValue& parent, const char* name, JSONValue& value);

    // The node the next value is written into, for code that writes by hand.
    JSONValue* GetCurrentNode() const { return m_CurrentNode; }
    void SetCurrentNode(JSONValue* node) { m_CurrentNode = node; }
    JSONAllocator& GetAllocator() { return m_Allocator; }
    const JSONValue& GetRoot() const { return m_Document; }

private:
    // Makes local the current node, writes data into it and restores parent.
    template<class T>
    void WriteValueInto(const T& data, JSONValue& local, JSONValue* parent)
    {
        m_CurrentNode = &local;
        JSONSerializeTraits<typename std::remove_const<T>::type>::Transfer(data, *this);
        m_CurrentNode = parent;
    }

    mutable JSONAllocator m_Allocator;
    JSONDocument m_Document;
    JSONValue* m_CurrentNode;
};

// The key texts of maps written as objects; a key type of its own gives an
// overload of JSONMapKeyText beside it.
core::string JSONMapKeyText(int key);
core::string JSONMapKeyText(unsigned int key);
core::string JSONMapKeyText(const core::string& key);

// An engine object reference: {"instanceID": id}.
void TransferPPtr(int& instanceID, JSONWrite& transfer);
template<class TransferFunction>
void TransferTextPPtr(int& instanceID, TransferFunction& transfer)
{
    transfer.Transfer(instanceID, "instanceID");
}

template<class T>
void JSONWrite::Transfer(T& data, const char* name, TransferMetaFlags metaFlags)
{
    if (IsExcluded(metaFlags))
        return;
    PushMetaFlag(metaFlags);
    JSONValue* parent = m_CurrentNode;
    JSONValue local(Ozmar::rapidjson::kObjectType);
    WriteValueInto(data, local, parent);
    if (parent != nullptr)
        AppendToNode(*parent, name, local);
    PopMetaFlag();
}

template<class T>
void JSONWrite::TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags)
{
    typedef typename std::remove_const<typename T::value_type>::type Element;

    JSONValue* array = m_CurrentNode;
    array->SetArray();
    if (IsExcluded(metaFlags))
        return;
    array->Reserve(static_cast<Ozmar::rapidjson::SizeType>(data.size()), m_Allocator);
    for (auto&& element : data)
    {
        PushMetaFlag(metaFlags);
        JSONValue local(Ozmar::rapidjson::kObjectType);
        const Element& value = element;
        WriteValueInto(value, local, array);
        AppendToNode(*array, "data", local);
        PopMetaFlag();
    }
}

template<class T>
void JSONWrite::TransferSTLStyleMap(T& data, TransferMetaFlags)
{
    JSONValue* array = m_CurrentNode;
    array->SetArray();
    array->Reserve(static_cast<Ozmar::rapidjson::SizeType>(data.size()), m_Allocator);
    for (auto& entry : data)
    {
        JSONValue local(Ozmar::rapidjson::kObjectType);
        m_CurrentNode = &local;
        TransferPair(entry);
        m_CurrentNode = array;
        AppendToNode(*array, "data", local);
    }
}

template<class T>
void JSONWrite::TransferPair(T& data, TransferMetaFlags)
{
    JSONValue* pairNode = m_CurrentNode;
    JSONValue key(Ozmar::rapidjson::kObjectType);
    JSONValue value(Ozmar::rapidjson::kObjectType);
    WriteValueInto(data.first, key, pairNode);
    WriteValueInto(data.second, value, pairNode);
    if (!pairNode->IsObject())
    {
        // Lets AppendToNode report it.
        AppendToNode(*pairNode, "first", key);
        return;
    }
    pairNode->AddMember(Ozmar::rapidjson::StringRef("first"), key, m_Allocator);
    pairNode->AddMember(Ozmar::rapidjson::StringRef("second"), value, m_Allocator);
}

template<class T>
void JSONWrite::TransferSTLStyleMapAsObject(T& data, TransferMetaFlags)
{
    JSONValue* object = m_CurrentNode;
    object->SetObject();
    for (auto& entry : data)
    {
        JSONValue local(Ozmar::rapidjson::kObjectType);
        WriteValueInto(entry.second, local, object);
        const core::string keyText = JSONMapKeyText(entry.first);
        AppendToNode(*object, keyText.c_str(), local);
    }
}

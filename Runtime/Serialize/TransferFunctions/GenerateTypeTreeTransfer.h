#pragma once
// GenerateTypeTreeTransfer: the transfer function that records what an
// object's transfer routine visits as a TypeTree instead of reading or
// writing data. Each visited field becomes one node (name, type name, byte
// size, version, flags, meta flags, generation index and, when the field
// lies inside the described object, its byte offset). Container sizes never
// matter: every array is described through one default element.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializationCaching/StreamingInfo.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

#include <stdint.h>
#include <type_traits>

struct ScriptingObject;
namespace Ozmar
{
    class Type;
}

class GenerateTypeTreeTransfer : public TransferBase
{
public:
    // The tree must be fresh (one default root). object and objectSize give
    // the memory whose fields get byte offsets; null and 0 for none.
    GenerateTypeTreeTransfer(TypeTree& tree, TransferInstructionFlags flags, void* object, int objectSize);

    // The managed instance of a script object: fields inside it get their
    // offset with bit 31 set.
    void SetScriptingObject(ScriptingObject* object, int size);

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        BeginTransfer(name, typeName, reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
        if (metaFlags & kAlignBytesFlag)
            Align();
    }

    // A basic value: the open node's byte size is the value's size.
    template<class T>
    void TransferBasicData(T&)
    {
        m_Tree.GetNode(m_ActiveNode).m_ByteSize = static_cast<int32_t>(sizeof(T));
    }

    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A string's character array is hidden.
    void TransferSTLStyleArray(core::string& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);

    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    // Describes nothing: the bytes were declared by TransferTypeless.
    void TransferTypelessData(unsigned byteSize, void* data, int metaData = 0);
    void TransferResourceImage(ActiveResourceImage image, const char* name, StreamingInfo& info, void* buffer, uint32_t size,
        uint32_t alignment, const Ozmar::Type* type);

    void BeginTransfer(const char* name, const char* typeName, char* data, TransferMetaFlags metaFlags);
    void EndTransfer();
    // The array node (no data address, array flag) and its closed "size"
    // child; the array stays open for the element.
    void BeginArrayTransfer(const char* name, const char* typeName, int32_t& size, TransferMetaFlags metaFlags);
    void EndArrayTransfer();

    void SetVersion(int version);
    // Adds meta flags to the open node (a type's own marks, such as the
    // small vectors' and colours').
    void AddMetaFlag(uint32_t metaFlags);
    // Adds node type flags (TypeTreeNode::TypeFlags) to the open node.
    void AddTypeFlag(uint8_t typeFlags);
    // The open node's last child pads the stream after it.
    void Align();

    // Null before the root is begun and after it ends.
    const TypeTreeIterator& GetActiveNode() const { return m_ActiveNode; }

private:
    void AssignByteOffset(const TypeTreeIterator& node, const char* data);

    TypeTree& m_Tree;
    TypeTreeIterator m_ActiveNode;
    const char* m_ObjectStart;
    int m_ObjectSize;
    const char* m_ScriptingObjectStart;
    int m_ScriptingObjectSize;
    int32_t m_Index;
};

namespace generate_type_tree_detail
{
    // A default element to describe, value-initialised: a transfer routine
    // may read its fields (a plain pointer member must not be garbage).
    // Containers of engine types take their label from their own defaults.
    template<class T>
    struct DefaultElement
    {
        T value {};
    };

    template<>
    struct DefaultElement<core::string>
    {
        DefaultElement() : value(kMemString) {}
        core::string value;
    };
}

template<class T>
void GenerateTypeTreeTransfer::TransferSTLStyleArray(T&, TransferMetaFlags metaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;
    generate_type_tree_detail::DefaultElement<typename std::remove_const<Element>::type> element;
    int32_t size = 0;
    BeginArrayTransfer("Array", "Array", size, metaFlags);
    Transfer(element.value, "data");
    EndArrayTransfer();
}

template<class T>
void GenerateTypeTreeTransfer::TransferSTLStyleMap(T&, TransferMetaFlags metaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;
    typedef typename std::remove_const<typename Element::first_type>::type Key;
    typedef typename Element::second_type Value;
    generate_type_tree_detail::DefaultElement<Key> key;
    generate_type_tree_detail::DefaultElement<Value> value;
    int32_t size = 0;
    BeginArrayTransfer("Array", "Array", size, metaFlags);
    BeginTransfer("data", "pair", nullptr, kNoTransferFlags);
    Transfer(key.value, "first");
    Transfer(value.value, "second");
    EndTransfer();
    EndArrayTransfer();
}

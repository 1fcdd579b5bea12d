#pragma once
// The records through which managed references and their registry are
// transferred: a reference (its identifier), one element of a collection of
// references, the collection itself, an entry of the registry, the type
// record naming an entry's class, and an entry's data; with their serialize
// traits, and the registry's transfer after a script object's fields.
//
// Stored type records are untrusted: an entry is created only for a class
// that a nested object may have (a serializable class of the game's
// scripts). The streamed form has no length for an entry's data, so its
// reader stops at the first entry whose class it cannot create: that entry
// and the later ones stay null.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptingClassConverter.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializeReferenceLabels.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stddef.h>
#include <stdint.h>

class ManagedReferencesRegistry;
class GenerateTypeTreeTransfer;
class JSONRead;
class JSONWrite;
class RemapPPtrTransfer;
class SafeBinaryRead;
class StreamedBinaryRead;
class StreamedBinaryWrite;

// A reference field's stored form: the identifier of its object.
struct ManagedReference
{
    int32_t id = 0;
};

// One element of a collection of references.
struct ManagedRefArrayItemTransferer
{
    ArrayInfo* arrayInfo = nullptr;
    ScriptingClassPtr elementClass = nullptr;
    int32_t index = 0;
};

// A collection of references as the readers' array transfers see it.
class ArrayOfManagedReferencesTransferer
{
public:
    ArrayOfManagedReferencesTransferer(ArrayInfo& arrayInfo, ScriptingClassPtr elementClass)
        : m_ArrayInfo(&arrayInfo)
        , m_ElementClass(elementClass)
    {
    }

    // The elements that exist: the count, never past the array's end.
    int32_t size() const;
    // A count that differs from the collection's gives a new array of that
    // many null elements; false, the collection unchanged, when none can be made.
    bool ResizeForReading(int32_t count);
    // Element index waits in the registry for the object of identifier id.
    void RegisterElement(ManagedReferencesRegistry* registry, int32_t index, int32_t id) const;

    ArrayInfo& GetArrayInfo() const { return *m_ArrayInfo; }
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

private:
    ArrayInfo* m_ArrayInfo;
    ScriptingClassPtr m_ElementClass;
};

// The class of an entry as three strings: null gives three empty strings,
// the end-of-list handle the terminator's. Readers find the class of the
// strings read (null when the strings are empty or name no class).
struct ReferencedManagedType
{
    ScriptingClassPtr klass = nullptr;
    bool isReading = false;
    ScriptingClassConverter identity;

    // "asm:ns.class" of the strings, for messages.
    core::string Describe() const;
};

// How a reader's entry came out.
enum ReferencedObjectReadResult
{
    kReferencedObjectRead,         // a new object of the stored class, its fields read
    kReferencedObjectNull,         // a null entry (three empty strings): no data
    kReferencedObjectEndOfList,    // the terminator
    kReferencedObjectUnknownClass, // no such class any more: no data read
    kReferencedObjectRefusedClass, // a class no reference may hold: no object made
};

// One registry entry; readers (isReading true) fill object and result.
template<bool isReading>
struct ReferencedObject
{
    bool isEndMarker = false;
    ScriptingObjectPtr object;
    ReferencedObjectReadResult result = kReferencedObjectNull;
    ReferencedManagedType type;
};

enum ReferencedObjectDataTransferHint
{
    kReferencedObjectDataDefault = 0,
};

// An entry's data on the type-tree-driven reader: a new object of klass,
// without a constructor, its fields read.
template<ReferencedObjectDataTransferHint hint>
struct ReferencedObjectData
{
    ScriptingClassPtr klass = nullptr;
    ScriptingObjectPtr object;
};

template<>
class SerializeTraits<ManagedReference>
{
public:
    typedef ManagedReference value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kManagedReferenceLabel; }
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }
    static size_t MinimumStreamedSize() { return sizeof(int32_t); }

    template<class TransferFunction>
    static void Transfer(ManagedReference& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.id, SerializeReferenceLabels::kReferencedObjectIdLabel);
    }
    // The open node is marked a reference.
    static void Transfer(ManagedReference& data, GenerateTypeTreeTransfer& transfer);
};

template<>
class SerializeTraits<ManagedRefArrayItemTransferer>
{
public:
    typedef ManagedRefArrayItemTransferer value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kManagedRefArrayItemTypeLabel; }
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }

    // The element's "reference" node; its identifier registered when read.
    static void Transfer(ManagedRefArrayItemTransferer& data, SafeBinaryRead& transfer);
    // The element's identifier (entering its object when new) under "reference".
    static void Transfer(ManagedRefArrayItemTransferer& data, JSONWrite& transfer);
};

template<>
class SerializeTraits<ArrayOfManagedReferencesTransferer>
{
public:
    typedef ArrayOfManagedReferencesTransferer value_type;
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }

    // "Array" holding ("data", "ManagedRefArrayItem") holding the
    // reference; the collection's node is marked an array of references.
    static void Transfer(ArrayOfManagedReferencesTransferer& data, GenerateTypeTreeTransfer& transfer);
    // A JSON array of {"reference": {"id": n}}, one per element.
    static void Transfer(ArrayOfManagedReferencesTransferer& data, JSONWrite& transfer);
};

template<>
class SerializeTraits<ReferencedManagedType>
{
public:
    typedef ReferencedManagedType value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kReferencedTypeTypeLabel; }
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return false; }

    template<class TransferFunction>
    static void Transfer(ReferencedManagedType& data, TransferFunction& transfer);
    // The same names, the level marked as a type record.
    static void Transfer(ReferencedManagedType& data, JSONWrite& transfer);
};

template<>
class SerializeTraits<ReferencedObject<false>>
{
public:
    typedef ReferencedObject<false> value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kReferencedObjectTypeLabel; }
    static bool MightContainPPtr() { return true; }
    static bool AllowTransferOptimization() { return false; }

    // The type record, then a non-null object's fields.
    static void Transfer(ReferencedObject<false>& data, StreamedBinaryWrite& transfer);
    // A non-null object to the pass's managed-object visitor, if any, then
    // the engine-object references inside it.
    static void Transfer(ReferencedObject<false>& data, RemapPPtrTransfer& transfer);
    // The template entry: the type record and an empty data node.
    static void Transfer(ReferencedObject<false>& data, GenerateTypeTreeTransfer& transfer);
    // "type", then "data": the object's fields, empty without an object.
    static void Transfer(ReferencedObject<false>& data, JSONWrite& transfer);
};

template<>
class SerializeTraits<ReferencedObject<true>>
{
public:
    typedef ReferencedObject<true> value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kReferencedObjectTypeLabel; }
    static bool MightContainPPtr() { return true; }
    static bool AllowTransferOptimization() { return false; }

    static void Transfer(ReferencedObject<true>& data, StreamedBinaryRead& transfer);
    static void Transfer(ReferencedObject<true>& data, SafeBinaryRead& transfer);
    // "type", then, for a class an entry may have, "data"; without "type"
    // the entry has no object.
    static void Transfer(ReferencedObject<true>& data, JSONRead& transfer);
};

template<>
class SerializeTraits<ReferencedObjectData<kReferencedObjectDataDefault>>
{
public:
    typedef ReferencedObjectData<kReferencedObjectDataDefault> value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kReferencedObjectDataTypeLabel; }
    static bool MightContainPPtr() { return true; }
    static bool AllowTransferOptimization() { return false; }

    static void Transfer(ReferencedObjectData<kReferencedObjectDataDefault>& data, SafeBinaryRead& transfer);
};

template<>
class SerializeTraits<ManagedReferencesRegistry>
{
public:
    typedef ManagedReferencesRegistry value_type;
    static const char* GetTypeString(const void* = nullptr) { return SerializeReferenceLabels::kRegistryTypeLabel; }
    static bool MightContainPPtr() { return true; }
    static bool AllowTransferOptimization() { return false; }

    // Every entry in identifier order (entries met meanwhile included), then the terminator.
    static void Transfer(ManagedReferencesRegistry& data, StreamedBinaryWrite& transfer);
    // The entries, then the places that wait for them are filled.
    static void Transfer(ManagedReferencesRegistry& data, StreamedBinaryRead& transfer);
    static void Transfer(ManagedReferencesRegistry& data, SafeBinaryRead& transfer);
    static void Transfer(ManagedReferencesRegistry& data, JSONRead& transfer);
    // The template entry; each entry's class gets its own registered tree.
    static void Transfer(ManagedReferencesRegistry& data, GenerateTypeTreeTransfer& transfer);
    static void Transfer(ManagedReferencesRegistry& data, RemapPPtrTransfer& transfer);
};

// A reference node (name, "managedReference") of the type-tree-driven
// reader: true, with its identifier, only when "id" was stored.
bool ReadManagedReferenceNode(SafeBinaryRead& transfer, const char* name, int32_t& id);

// The registry after a script object's fields, under each transfer
// function's own frame (the registry node, a meta flag); called only when
// the registry has an entry.
template<class TransferFunction>
void TransferManagedReferencesRegistry(TransferFunction& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<StreamedBinaryWrite>(StreamedBinaryWrite& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<StreamedBinaryRead>(StreamedBinaryRead& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<SafeBinaryRead>(SafeBinaryRead& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<GenerateTypeTreeTransfer>(GenerateTypeTreeTransfer& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<RemapPPtrTransfer>(RemapPPtrTransfer& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<JSONWrite>(JSONWrite& transfer, ManagedReferencesRegistry& registry);
template<>
void TransferManagedReferencesRegistry<JSONRead>(JSONRead& transfer, ManagedReferencesRegistry& registry);

// The JSON reader's reference member name ({"id": n}) of the current
// object; true, with id set, when it and its identifier were there.
bool ReadJSONManagedReference(JSONRead& transfer, const char* name, TransferMetaFlags metaFlags, int32_t& id);
